#pragma once
// What the screen builders of the "Game" scene hand each other: the shared roots, and each
// screen's controllers, so a later builder (or the link pass after all of them) can wire the
// references an editor would set. Each screen's builder fills its own section.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class SpriteRenderer;
class Texture;
struct Sprite;
class GameObject;
class Scene;
namespace ui {
class Canvas;
class EventSystem;
}  // namespace ui
}  // namespace engine

struct ContentCatalogue;
class GameManager;
class AudioManager;
class SDKInitializer;
class CompleteToastController;
class CompleteToastView;
class CompletitionChecker;
class MainOverlayController;
class MainOverlayView;
class CharacterManager;
class DrawViewController;
class DrawView;
class FinishView;
namespace Penwork {
class Drawable;
}  // namespace Penwork

struct GameSceneParts {
    engine::Scene* scene = nullptr;
    GameManager* hub = nullptr;
    ContentCatalogue* content = nullptr;
    AudioManager* audioManager = nullptr;
    SDKInitializer* sdkInitializer = nullptr;

    // The studio is drawn in world space through the main camera ("Main Camera"); the
    // background at 100 pixels per unit fills the 1125 x 2436 portrait view.
    engine::Camera* camera = nullptr;
    engine::GameObject* studio = nullptr;  // world root "Studio"

    // Every screen's interface hangs under one screen-space canvas "Canvas", in drawing order
    // (later children on top).
    engine::GameObject* canvas = nullptr;
    engine::ui::Canvas* uiCanvas = nullptr;
    engine::ui::EventSystem* eventSystem = nullptr;

    // --- Studio floor ---
    // "Studio/Customers" runs the customer flow; the furnishing objects under
    // "Studio/Upgrades", in the order the store upgrades reveal them, all hidden at first.
    CharacterManager* characterManager = nullptr;
    std::vector<engine::GameObject*> studioUpgrades;

    // --- Skin canvas ---
    // The canvas "Studio/SkinCanvas" waits hidden until the drawing screen shows it; the gun
    // "Brush" is a root object of its own, also hidden, for the drawing view to show.
    Penwork::Drawable* drawable = nullptr;
    engine::GameObject* gunBrush = nullptr;
    // The customer's skin picture and the tattoo's outline (white at alpha 0.22). Both are
    // scaled so that a 512 x 512 picture loaded at 100 pixels per unit spans the patch.
    engine::SpriteRenderer* skinPatch = nullptr;
    engine::SpriteRenderer* outline = nullptr;
    // The texture the drawing screen writes the tattoo's mask into; never shown.
    engine::Texture* maskLayer = nullptr;
    // The patch in the world, and the camera framing that shows it in the drawing band.
    engine::Rect skinPatchRect{};
    engine::Vec3 skinCameraPosition{};
    float skinCameraSize = 0;

    // --- Drawing screen ---
    // The colour buttons' ink symbols, drawn ahead in steps of their own (see InkSymbolSprite);
    // the builder draws any that is missing.
    std::vector<std::shared_ptr<engine::Sprite>> inkSymbolSprites;
    // "Canvas/DrawingScreen", hidden until a tattoo is selected, and its prompt
    // "Canvas/FinishView" above it; the controller "DrawViewController" is a root object.
    DrawViewController* drawViewController = nullptr;
    DrawView* drawView = nullptr;
    FinishView* finishView = nullptr;

    // --- Results screen ---
    // "Canvas/CompleteToast", hidden until a drawing is accepted; the scene's judge
    // "CompletitionChecker" is a root object, the live reaction "ScreenCapture" lives on the
    // drawing screen.
    CompleteToastView* completeToastView = nullptr;
    CompleteToastController* completeToastController = nullptr;
    CompletitionChecker* completitionChecker = nullptr;

    // --- Home overlay ---
    // "Canvas/HomeOverlay", on top of the other screens. Its view's currency label is the one
    // the wallet, the results screen and the day end count.
    MainOverlayView* mainOverlayView = nullptr;
    MainOverlayController* mainOverlayController = nullptr;
};
