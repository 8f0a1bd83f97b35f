#pragma once
// What the screen builders of the "Game" scene hand each other: the shared roots, and each
// screen's controllers, so a later builder (or the link pass after all of them) can wire the
// references an editor would set. Each screen's builder fills its own section.
namespace engine {
class Camera;
class GameObject;
class Scene;
namespace ui {
class Canvas;
class EventSystem;
}  // namespace ui
}  // namespace engine

class ContentCatalogue;
class GameManager;
class AudioManager;
class SDKInitializer;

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
};
