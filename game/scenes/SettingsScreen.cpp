/*
 * Builds two pieces of canvas UI, a tappable reminder strip and the settings card, and wires them
 * to the components that run them. Each public builder reads the shared parts, creates its objects
 * under the canvas, and stores pointers to the finished buttons and toggles in a view or panel
 * component, which works with them from then on. The reminder is passed on through the hub. The
 * settings card starts hidden and is opened by the home overlay's button. The parts must therefore
 * be filled with the canvas, managers and overlay before these builders run.
 */
#include "game/scenes/SettingsScreen.h"

#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/base/GameManager.h"
#include "game/library/SafeAreaRect.h"
#include "game/library/SocialMediaButton.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PanelKit.h"
#include "game/services/MediationDebugger.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SettingsView.h"
#include "game/services/SettingsViewController.h"
#include "game/services/WarningPanel.h"
#include "game/studio/MainOverlayView.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using panelkit::Kit;

const char* const SocialAddress = "https://vellumrow.example/studio";

// A round option: the plate, the icon on it that takes the press, and over the icon its
// first child, the off marker. The caption sits under the plate.
engine::ui::Button& Option(const Kit& kit, GameObject& row, const char* name, float x,
                           const char* icon, const char* caption) {
    GameObject& slot = kit.Place(name, row, {0.5f, 0.5f}, {x, 40}, {230, 230});
    kit.Picture(slot, "UI/Buttons/button_round").color = engine::Color(0.18f, 0.55f, 0.53f, 1);
    GameObject& button = kit.Fill("Btn", slot, 45);
    kit.Picture(button, icon, true);
    // The marker has to be the button's first child, since the next line and the settings view's
    // layout both count on that position. Add any further child after it. It starts hidden, which
    // shows the option as on.
    kit.Picture(kit.Fill("Off", button, -25), "UI/Settings/off");
    button.children().front()->SetActive(false);
    // The caption hangs from the row, not the plate, so it repeats the plate's x to stay centred
    // under it.
    kit.Text(row, "Caption", {0.5f, 0.5f}, {x, -140}, {300, 70}, caption, 44);
    return button.AddComponent<engine::ui::Button>();
}

// The lit picture is a child filling the track, so it covers the track when shown. The toggle gets
// it as its graphic; the caller keeps the returned toggle in the view.
engine::ui::Toggle& Switch(const Kit& kit, GameObject& parent) {
    GameObject& object = kit.Place("Toggle", parent, {1, 0.5f}, {-40, 0}, {220, 120});
    kit.Picture(object, "UI/Settings/switch_track", true);
    auto& on = kit.Picture(kit.Fill("On", object), "UI/Settings/switch_on");
    auto& toggle = object.AddComponent<engine::ui::Toggle>();
    toggle.graphic = &on;
    return toggle;
}

// Two buttons of 420 at opposite ends of an 860 strip leave 20 between them. The strip is built
// hidden, and the view gets a pointer to it so that it can be revealed later.
void BuildDebugPanel(const Kit& kit, GameObject& panel, SettingsView& view,
                     GameSceneParts& parts) {
    GameObject& debug = kit.Place("DebugPanel", panel, {0.5f, 0}, {0, 40}, {860, 130});
    view.debugBtn = &kit.Button("DebugBtn", debug, {0, 0.5f}, {0, 0}, {420, 130},
                                "UI/Buttons/button_grey_medium", "MEDIATION", 40);
    auto& debugger = debug.AddComponent<MediationDebugger>();
    view.debugBtn->onClick.Connect(debugger, [&debugger] { debugger.ShowMediationDebugger(); });
    auto& rating = kit.Button("RatingBtn", debug, {1, 0.5f}, {0, 0}, {420, 130},
                              "UI/Buttons/button_grey_medium", "RATING", 40);
    // The handler copies this pointer instead of holding the parts, which may be gone by the time
    // of a click. The value is the one present at build time, and a null one makes the button do
    // nothing.
    SDKInitializer* ads = parts.sdkInitializer;
    rating.onClick.Connect(rating, [ads] {
        if (ads) ads->ForceShowRatingPrompt();
    });
    view.debugPanel = &debug;
    debug.SetActive(false);
}

}  // namespace

// Needs a scene; without a canvas it builds nothing, and without a hub the panel exists but is not
// registered there. No click handler is connected here: the panel component receives the button.
void BuildWarningOverlay(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    if (!parts.canvas) return;
    Kit kit{scene, scene.engine().Find<engine::Resources>()};
    // On the back wall under the cross-promotion card (which the front end draws over the
    // game from 281 to about 640 pixels down a reference screen), clear of the totals above.
    GameObject& root = kit.Place("WarningPanel", *parts.canvas, {0.5f, 1}, {0, -760},
                                 {960, 190});
    GameObject& tap = kit.Fill("TapButton", root);
    auto& plate = tap.AddComponent<engine::ui::Image>();
    plate.sprite = kit.Sprite("UI/Buttons/button_orange_medium");
    // Sliced, so the plate can stretch to the strip's width while its 70 and 60 pixel borders keep
    // their shape.
    plate.type = engine::ui::ImageType::Sliced;
    plate.border = {70, 60, 70, 60};
    kit.Picture(kit.Place("Icon", tap, {0, 0.5f}, {30, 4}, {130, 130}), "UI/Consent/warning");
    auto& text = kit.Text(tap, "Text", {0, 0.5f}, {180, 6}, {740, 150},
                          "Your data settings keep the studio from improving.\n"
                          "Tap to review them.",
                          40);
    text.alignment = engine::ui::TextAlignment::MiddleLeft;
    auto& panel = root.AddComponent<WarningPanel>();
    panel.tapButton = &tap.AddComponent<engine::ui::Button>();
    if (parts.hub) parts.hub->warningPanel = &panel;
}

// Pointers in the parts are read once, during this call, so a manager set afterwards does not
// reach the view or controller. Without a canvas nothing is built.
void BuildSettingsScreen(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    if (!parts.canvas) return;
    Kit kit{scene, scene.engine().Find<engine::Resources>()};

    GameObject& root = kit.Fill("Settings", *parts.canvas);
    auto& view = root.AddComponent<SettingsView>();
    auto& controller = root.AddComponent<SettingsViewController>();
    controller.settingsView = &view;
    controller.audioManager = parts.audioManager;
    view.sdkInitializer = parts.sdkInitializer;

    // Only this child is switched on and off. The view and controller sit on the root above it,
    // which stays active while the screen is hidden.
    GameObject& bg = kit.Fill("Bg", root);
    auto& dim = bg.AddComponent<engine::ui::Image>();
    dim.color = engine::Color(0.08f, 0.05f, 0.1f, 0.7f);
    view.bg = &bg;
    // The safe area applies to this inner frame alone, leaving the dim backdrop to fill the whole
    // root.
    GameObject& area = kit.Fill("SafeArea", bg);
    area.AddComponent<SafeAreaRect>();

    GameObject& panel = kit.Place("Panel", area, {0.5f, 0.5f}, {0, 0}, {960, 1360});
    kit.Card(panel, "UI/Panels/panel_large");
    kit.Text(panel, "Title", {0.5f, 1}, {0, -70}, {700, 150}, "SETTINGS", 96);
    GameObject& close = kit.Place("CloseBtn", panel, {1, 1}, {30, 30}, {170, 170});
    kit.Picture(close, "UI/close", true);
    view.closeBtn = &close.AddComponent<engine::ui::Button>();

    // Plates 230 wide at -290, 0 and 290 leave gaps of 60, and the outer ones end at 405, inside
    // the row's half width of 450.
    GameObject& options = kit.Place("Options", panel, {0.5f, 1}, {0, -280}, {900, 400});
    view.vibrationBtn = &Option(kit, options, "Vibration", -290, "UI/Settings/vibration",
                                "Vibration");
    view.musicBtn = &Option(kit, options, "Music", 0, "UI/Settings/music", "Music");
    view.soundBtn = &Option(kit, options, "Sound", 290, "UI/Settings/sound", "Sound");

    GameObject& hand = kit.Place("LeftHand", panel, {0.5f, 1}, {0, -680}, {860, 150});
    auto& handPlate = hand.AddComponent<engine::ui::Image>();
    handPlate.sprite = kit.Sprite("UI/Consent/row");
    handPlate.type = engine::ui::ImageType::Sliced;
    handPlate.border = {60, 60, 60, 60};
    kit.Picture(kit.Place("Icon", hand, {0, 0.5f}, {30, 0}, {120, 120}), "UI/Settings/hand");
    auto& handText = kit.Text(hand, "Text", {0, 0.5f}, {170, 0}, {460, 120},
                              "Left-handed play", 46);
    handText.alignment = engine::ui::TextAlignment::MiddleLeft;
    view.leftHandControl = &Switch(kit, hand);

    // Placed 165 below the row above; with a height of 150 that leaves a gap of 15. Moving one row
    // means shifting those beneath it too.
    GameObject& symbols = kit.Place("InkSymbols", panel, {0.5f, 1}, {0, -845}, {860, 150});
    auto& symbolsPlate = symbols.AddComponent<engine::ui::Image>();
    symbolsPlate.sprite = kit.Sprite("UI/Consent/row");
    symbolsPlate.type = engine::ui::ImageType::Sliced;
    symbolsPlate.border = {60, 60, 60, 60};
    kit.Picture(kit.Place("Icon", symbols, {0, 0.5f}, {30, 0}, {120, 120}),
                "UI/Settings/symbols");
    auto& symbolsText =
        kit.Text(symbols, "Text", {0, 0.5f}, {170, 0}, {460, 120}, "Ink symbols", 46);
    symbolsText.alignment = engine::ui::TextAlignment::MiddleLeft;
    view.inkSymbols = &Switch(kit, symbols);

    view.gdprBtn = &kit.Button("GdprBtn", panel, {0.5f, 1}, {0, -1010}, {700, 160},
                               "UI/Buttons/button_teal_large", "DATA SETTINGS", 64);
    GameObject& follow = kit.Place("FollowBtn", panel, {0.5f, 1}, {0, -1180}, {700, 110});
    // Fully transparent, so only the words show, while the button still has an image of the full
    // 700 by 110 size.
    follow.AddComponent<engine::ui::Image>().color = engine::Color(1, 1, 1, 0);
    kit.Text(follow, "Text", {0.5f, 0.5f}, {0, 0}, {700, 110}, "Follow the studio", 46,
             engine::Color(0.13f, 0.45f, 0.43f, 1));
    auto& social = follow.AddComponent<SocialMediaButton>();
    social.urlName = SocialAddress;
    auto& followButton = follow.AddComponent<engine::ui::Button>();
    followButton.transition = engine::ui::Transition::None;
    followButton.onClick.Connect(social, [&social] { social.OpenLink(); });
    BuildDebugPanel(kit, panel, view, parts);

    auto& transitions = bg.AddComponent<VantorLibrary::ViewTransitionEvents>();
    // Slightly longer than the 0.12 second shrink below. Lengthening that tween calls for raising
    // this delay as well.
    transitions.disableOutroDelay = 0.15f;
    transitions.intro.push_back([&panel] {
        // Set before the tween so that every opening grows from 0.85. Without it the first opening
        // would start at full size and show no growth. The easing overshoots a little before
        // settling at 1.
        panel.transform.localScale = {0.85f, 0.85f, 1};
        engine::Tween::Scale(panel, engine::Vec3::One(), 0.2f, engine::Ease::OutBack);
    });
    transitions.outro.push_back(
        [&panel] { engine::Tween::Scale(panel, {0.85f, 0.85f, 1}, 0.12f); });
    view.viewTransitionEvents = &transitions;
    bg.SetActive(false);

    // Without the overlay or its button the screen is still built, but nothing here opens it.
    if (parts.mainOverlayView && parts.mainOverlayView->settingsBtn)
        parts.mainOverlayView->settingsBtn->onClick.Connect(view, [&view] { view.Show(); });
}
