#include "game/scenes/HomeOverlay.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/OverlayColours.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;

using overlay::ButtonInk;
using overlay::Ink;

// The top row: the totals and the settings and hint buttons, from under the notch down to
// where the drawing screen's reset and done buttons begin.
constexpr float TopRowTop = 133;
constexpr float TopRowHeight = 106;

struct OverlayBuilder {
    engine::Scene& scene;
    engine::Resources* resources;

    std::shared_ptr<engine::Sprite> Picture(const char* path) const {
        return resources ? resources->LoadSprite(path) : nullptr;
    }

    // An object whose rectangle is pinned at `anchor` of its parent's, with the pivot there too.
    engine::GameObject& Place(const char* name, engine::GameObject& parent, Vec2 anchor,
                              Vec2 position, Vec2 size) const {
        engine::GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object;
    }

    engine::ui::Image& Picture(engine::GameObject& object, const char* path) const {
        auto& image = object.AddComponent<engine::ui::Image>();
        image.sprite = Picture(path);
        image.preserveAspect = true;
        return image;
    }

    engine::ui::Label& Text(const char* name, engine::GameObject& parent, Vec2 anchor,
                            Vec2 position, Vec2 size, float fontSize,
                            engine::ui::TextAlignment alignment) const {
        auto& label = Place(name, parent, anchor, position, size).AddComponent<engine::ui::Label>();
        label.fontSize = fontSize;
        label.alignment = alignment;
        label.wrap = false;
        label.color = Ink;
        label.raycastTarget = false;
        return label;
    }

    // A dark rounded pill with an icon at its left end and a number beside it.
    engine::ui::Label& Counter(const char* name, engine::GameObject& parent, Vec2 anchor,
                               Vec2 position, const char* icon) const {
        engine::GameObject& pill = Place(name, parent, anchor, position, {310, TopRowHeight});
        auto& back = pill.AddComponent<engine::ui::Image>();
        back.sprite = Picture("UI/Buttons/button_grey_small");
        back.type = engine::ui::ImageType::Sliced;
        back.border = {60, 60, 60, 60};
        back.color = overlay::Shade;
        back.raycastTarget = false;
        Picture(Place("Icon", pill, {0, 0.5f}, {-8, 0}, {122, 122}), icon).raycastTarget = false;
        return Text("Amount", pill, {0, 0.5f}, {120, 0}, {180, 96}, 54,
                    engine::ui::TextAlignment::MiddleLeft);
    }
};

}  // namespace

void BuildHomeOverlay(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    OverlayBuilder b{scene, scene.engine().Find<engine::Resources>()};

    engine::GameObject& root = scene.CreateObject("HomeOverlay", parts.canvas);
    root.AddComponent<RectTransform>().StretchToParent();
    auto& view = root.AddComponent<MainOverlayView>();
    auto& controller = root.AddComponent<MainOverlayController>();
    controller.mainOverlayView = &view;
    parts.mainOverlayView = &view;
    parts.mainOverlayController = &controller;

    engine::GameObject& bg = scene.CreateObject("Bg", &root);
    bg.AddComponent<RectTransform>().StretchToParent();
    view.bg = &bg;

    // Totals along the top, under the phone's notch (the top 132 pixels of the reference
    // screen), and above the drawing screen's reset and done buttons, which sit in the row
    // below during a level.
    engine::GameObject& top =
        b.Place("TopBar", bg, {0.5f, 1}, {0, -TopRowTop}, {1125, TopRowHeight});
    view.currencyText = &b.Counter("Cash", top, {0, 0.5f}, {30, 0}, "UI/coin");
    view.starText = &b.Counter("Stars", top, {1, 0.5f}, {-30, 0}, "UI/star_filled");
    view.starsGo = view.starText->gameObject().parent();
    // The settings screen's button, in the top bar between the two totals. The overlay stays
    // up over the drawing screen, so the button must sit off the skin (a stroke that starts
    // on it would open the settings mid-level) and above the drawing screen's done and reset
    // buttons, in either hand's layout; the settings screen wires it.
    engine::GameObject& settings = b.Place("SettingsBtn", bg, {0.5f, 1}, {-150, -TopRowTop},
                                           {TopRowHeight, TopRowHeight});
    b.Picture(settings, "UI/Buttons/button_round");
    b.Picture(b.Place("Icon", settings, {0.5f, 0.5f}, {0, 3}, {68, 68}), "UI/settings")
        .raycastTarget = false;
    view.settingsBtn = &settings.AddComponent<engine::ui::Button>();

    // The developer switch: an invisible patch over the cash total, which takes no taps itself.
    engine::GameObject& debug =
        b.Place("DebugBtn", bg, {0, 1}, {150, -TopRowTop}, {180, TopRowHeight});
    debug.AddComponent<engine::ui::Image>().color = engine::Color(1, 1, 1, 0);
    view.debugBtn = &debug.AddComponent<engine::ui::Button>();
    view.debugBtn->transition = engine::ui::Transition::None;

    // The hint video: its picture with the video badge, in the top bar beside the settings
    // button. It shows only during a level, when the star total it would cover is hidden; off
    // the skin, a stroke cannot start the video by accident.
    engine::GameObject& hint =
        b.Place("HintBtn", bg, {0.5f, 1}, {-30, -TopRowTop}, {TopRowHeight, TopRowHeight});
    b.Picture(hint, "UI/Buttons/button_round");
    b.Picture(b.Place("Icon", hint, {0.5f, 0.5f}, {0, 0}, {70, 70}), "UI/hint").raycastTarget =
        false;
    b.Picture(b.Place("Video", hint, {1, 1}, {4, 4}, {50, 50}), "UI/video_badge")
        .raycastTarget = false;
    view.hintBtn = &hint.AddComponent<engine::ui::Button>();
    hint.SetActive(false);

    // The special offer, with its countdown under the gift.
    engine::GameObject& offer = b.Place("SpecialOffer", bg, {0, 0.5f}, {40, 380}, {220, 260});
    b.Picture(b.Place("Gift", offer, {0.5f, 1}, {0, 0}, {200, 200}), "UI/gift");
    view.specialOfferText = &b.Text("Time", offer, {0.5f, 0}, {0, 0}, {220, 70}, 52,
                                    engine::ui::TextAlignment::MiddleCenter);
    view.specialOffer = &offer.AddComponent<engine::ui::Button>();
    view.specialOffer->targetGraphic = offer.GetComponentInChildren<engine::ui::Image>(true);
    offer.SetActive(false);

    // The bottom buttons, hidden during a level.
    engine::GameObject& bottom = b.Place("BottomBtn", bg, {0.5f, 0}, {0, 300}, {1125, 260});
    view.bottomBtn = &bottom;
    engine::GameObject& start = b.Place("StartTatoo", bottom, {0.5f, 0.5f}, {0, 0}, {700, 210});
    auto& startPicture = start.AddComponent<engine::ui::Image>();
    startPicture.sprite = b.Picture("UI/Buttons/button_green_large");
    view.startTatoo = &start.AddComponent<engine::ui::Button>();
    b.Picture(b.Place("Gun", start, {0, 0.5f}, {40, 0}, {150, 150}), "UI/gun").raycastTarget =
        false;
    engine::ui::Label& startText = b.Text("Text", start, {0.5f, 0.5f}, {60, 0}, {460, 150}, 84,
                                          engine::ui::TextAlignment::MiddleCenter);
    startText.text = "START";
    startText.color = ButtonInk;
    // The tattoo book, left of START, with its badge at the top-right corner. The controller
    // picks its picture (book_enabled or book_disabled) by whether it can be opened.
    engine::GameObject& book = b.Place("TattooBook", bottom, {0.5f, 0.5f}, {-445, 0}, {180, 180});
    b.Picture(book, "UI/book_disabled");
    view.tattooBook = &book.AddComponent<engine::ui::Button>();
    view.tattooBookEnabled = b.Picture("UI/book_enabled");
    view.tattooBookDisabled = b.Picture("UI/book_disabled");
    engine::GameObject& badge = b.Place("Notification", book, {1, 1}, {10, 10}, {70, 70});
    b.Picture(badge, "UI/notification").raycastTarget = false;
    view.bookNotification = &badge;
    // TODO: gunSkins (UI/gun) joins the bottom row with the gun-skin screen.

    controller.drawView = parts.drawView;
    controller.studioCamera = parts.camera;
    controller.zoomCentre = {parts.skinCameraPosition.x, parts.skinCameraPosition.y};
    controller.zoomSize = parts.skinCameraSize;
    if (parts.hub) parts.hub->mainOverlayController = &controller;
}
