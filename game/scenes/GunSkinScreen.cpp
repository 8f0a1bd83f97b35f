/*
 * Builds the gun-skin window, its button on the home screen, and the recipe for one carousel
 * entry. The window is made once and left hidden, with an empty carousel: the controller receives
 * a function that makes an entry whenever it is called. The view holds the references to the
 * scroll view, labels, buttons and frame pictures. The home overlay and the hub's skin controller
 * must exist beforehand, or the home button and the controller's wiring are left out.
 */
#include "game/scenes/GunSkinScreen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/base/GameManager.h"
#include "game/economy/SkinEntryView.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/economy/TattooGunSkinView.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"
#include "game/studio/MainOverlayView.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

namespace {

// The frame's side, in canvas units. It must stay below the controller's entrySpacing or
// neighbouring frames overlap; at a spacing of 600 the gap is 80.
constexpr float entrySize = 520;

// One carousel entry: the frame with the skin's icon in it, centred on its slot.
SkinEntryView* BuildEntry(engine::Scene& scene, GameObject& content) {
    GameObject& object = scene.CreateObject("Entry", &content);
    auto& rect = object.AddComponent<ui::RectTransform>();
    // Anchored to the content's left edge with the pivot in the middle, so an entry's x is the
    // distance from that edge to its centre.
    rect.anchorMin = rect.anchorMax = {0, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {entrySize, entrySize};
    auto& view = object.AddComponent<SkinEntryView>();
    auto& frame = object.AddComponent<ui::Image>();
    // The frame takes the drags that start on it, for the scroll view above it.
    frame.raycastTarget = true;
    view.frame = &frame;
    GameObject& icon = scene.CreateObject("Icon", &object);
    auto& iconRect = icon.AddComponent<ui::RectTransform>();
    // 410 a side, a margin of 55 inside the frame.
    iconRect.sizeDelta = {entrySize - 110, entrySize - 110};
    auto& image = icon.AddComponent<ui::Image>();
    image.preserveAspect = true;
    // Lets the pointer through to the frame behind, which the icon mostly covers.
    image.raycastTarget = false;
    view.skinImage = &image;
    return &view;
}

void BuildCarousel(const PopupBuilder& b, GameObject& window, TattooGunSkinView& view) {
    // The mask sits on this wider object and not on the viewport, so the neighbours show at the
    // sides. With entries 600 apart, the next one begins 340 from the centre and the clip ends at
    // 500, so 160 of it is visible.
    GameObject& clip = b.Node(window, "Carousel", {0, 260}, {1000, 620});
    clip.AddComponent<ui::RectMask>();
    GameObject& scrollObject = b.Node(clip, "Scroll", {0, 0}, {1000, 620});
    // Transparent, so drags anywhere on the carousel reach the scroll view.
    scrollObject.AddComponent<ui::Image>().color = engine::Color(1, 1, 1, 0);
    auto& scroll = scrollObject.AddComponent<ui::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.movementType = ui::MovementType::Elastic;
    // One entry wide: the content's range then runs from the first entry centred to the last.
    GameObject& viewport =
        b.Node(scrollObject, "Viewport", {0, 0}, {TattooGunSkinController::entrySpacing, 620});
    GameObject& content = b.Node(viewport, "Content", {0, 0}, {0, 620});
    auto* contentRect = content.GetComponent<ui::RectTransform>();
    // Replaces the centred placement: the content is pinned by its left edge and grows to the
    // right when it is given a width. It starts at zero width because there are no entries yet.
    contentRect->anchorMin = contentRect->anchorMax = {0, 0.5f};
    contentRect->pivot = {0, 0.5f};
    scroll.viewport = viewport.GetComponent<ui::RectTransform>();
    scroll.content = contentRect;
    view.scrollRect = &scroll;
    // Arrows either side hint that the row moves.
    b.Picture(b.Node(window, "Left", {-455, 260}, {70, 110}), "UI/arrow_left");
    b.Picture(b.Node(window, "Right", {455, 260}, {70, 110}), "UI/arrow_right");
}

// The three buttons and the two notices share one spot under the name, so only one of them should
// be active at a time; nothing is hidden here. The price and video captions start empty and are
// reached through the view.
void BuildPanel(const PopupBuilder& b, GameObject& window, TattooGunSkinView& view) {
    view.skinName = &b.Text(window, "Name", "", {0, -110}, {900, 110}, 84, PopupBuilder::accent);
    constexpr Vec2 at{0, -330};
    constexpr Vec2 size{640, 200};
    ui::Button& purchase =
        b.ActionButton(window, "PurchaseBtn", "UI/Buttons/button_green_large", at, size, "", false);
    view.skinPrice = purchase.gameObject().GetComponentInChildren<ui::Label>(true);
    view.purchaseBtn = &purchase;
    ui::Button& watch =
        b.ActionButton(window, "WatchAdBtn", "UI/Buttons/button_orange_large", at, size, "", true);
    view.adContext = watch.gameObject().GetComponentInChildren<ui::Label>(true);
    view.watchAdBtn = &watch;
    view.select = &b.ActionButton(window, "SelectBtn", "UI/Buttons/button_teal_large", at, size,
                                  "SELECT", false);

    GameObject& equipped = b.Node(window, "Equipped", at, size);
    b.Picture(b.Node(equipped, "Check", {-190, 0}, {110, 110}), "UI/check");
    b.Text(equipped, "Text", "EQUIPPED", {60, 0}, {400, 110}, 72, PopupBuilder::ink);
    view.selected = &equipped;

    // Wider than the buttons' 640 because the text runs to 420 right of the centre, past the 320
    // where a button would end.
    GameObject& locked = b.Node(window, "Locked", at, {900, size.y});
    b.Picture(b.Node(locked, "Lock", {-330, 0}, {110, 110}), "UI/lock");
    // The line stops short of the lock rather than touching it.
    b.Text(locked, "Text", "Comes in a gift or an offer", {90, 0}, {660, 100}, 48,
           PopupBuilder::ink);
    view.locked = &locked;
}

// Hangs under bottomBtn, so it hides along with that row. Its top is 190 above the row's top and
// it is 200 high, so it ends 10 below that top, clear of the book's badge, which starts 30 below.
// The caller checks that the overlay and its row exist.
void BuildHomeButton(GameSceneParts& parts, const PopupBuilder& b) {
    MainOverlayView& home = *parts.mainOverlayView;
    GameObject& entry = parts.scene->CreateObject("GunSkins", home.bottomBtn);
    auto& rect = entry.AddComponent<ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {40, 190};
    rect.sizeDelta = {200, 200};
    auto& back = entry.AddComponent<ui::Image>();
    back.sprite = b.Art("UI/Buttons/button_round");
    back.preserveAspect = true;
    b.Picture(b.Node(entry, "Icon", {0, 12}, {130, 130}), "UI/gun");
    b.Text(entry, "Text", "GUNS", {0, -78}, {200, 60}, 44, PopupBuilder::paper);
    auto& button = entry.AddComponent<ui::Button>();
    button.targetGraphic = &back;
    home.gunSkins = &button;
}

}  // namespace

void BuildGunSkinScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    engine::Scene& scene = *parts.scene;
    GameObject& root = b.Root(parts, "GunSkins");
    auto& view = root.AddComponent<TattooGunSkinView>();
    view.bg = &b.Backdrop(root, "Bg");
    view.selectedFrame = b.Art("UI/Frames/frame_selected");
    view.frame1 = b.Art("UI/Frames/frame_odd");
    view.frame2 = b.Art("UI/Frames/frame_even");

    GameObject& window = b.Window(*view.bg, "Window", {1060, 1400}, "GUN SKINS");
    ui::Button& close =
        b.Button(window, "CloseBtn", "UI/Buttons/button_round", {460, 630}, {140, 140});
    b.Picture(b.Node(close.gameObject(), "Icon", {0, 4}, {80, 80}), "UI/close");
    // The view lives on the root above this button, so the captured reference stays good for as
    // long as the button does.
    close.onClick.Connect(view, [&view] { view.Hide(); });
    BuildCarousel(b, window, view);
    BuildPanel(b, window, view);
    // Only the backdrop is switched off, which hides the window inside it; the root that carries
    // the view stays active.
    view.bg->SetActive(false);

    if (parts.mainOverlayView && parts.mainOverlayView->bottomBtn) BuildHomeButton(parts, b);
    if (parts.hub && parts.hub->tattooGunSkinController) {
        TattooGunSkinController& controller = *parts.hub->tattooGunSkinController;
        controller.gunSkinView = &view;
        // Called after this function has returned, so it captures the scene, which outlives the
        // call, and not the local builder. That is why BuildEntry works without PopupBuilder.
        controller.skinEntryTemplate = [&scene](GameObject& content) {
            return BuildEntry(scene, content);
        };
    }
}
