/*
 * Builds the consent cards, the loading spinner and the dimmed studio behind them, and stores the
 * parts in one GDPR component that runs the flow. The four cards start hidden and the spinner
 * starts visible, so waiting is the first state shown. Only the privacy links are connected here;
 * the other buttons are handed to the flow as pointers.
 */
#include "game/scenes/ConsentScene.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/library/PictureOnDemand.h"
#include "game/library/SafeAreaRect.h"
#include "game/scenes/PanelKit.h"
#include "game/services/AdSdkStarter.h"
#include "game/services/GDPR.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using panelkit::Kit;

constexpr Vec2 PanelSize{980, 1560};
const char* const PrivacyAddress = "https://vellumrow.example/privacy";
const engine::Color LinkColour{0.13f, 0.45f, 0.43f, 1};
// Frames the consent scene shows before the studio appears behind its cards.
constexpr int StudioBehindConsentFrames = 10;

// A card in the middle of the safe area with its picture on top and its title under it.
GameObject& Panel(const Kit& kit, GameObject& parent, const char* name, const char* icon,
                  const char* title) {
    // Icon and title hang from the top edge: the icon, 300 high, runs from 70 to 370, and the
    // title starts at 400. Text and buttons are added by the caller.
    GameObject& panel = kit.Place(name, parent, {0.5f, 0.5f}, {0, 0}, PanelSize);
    kit.Card(panel, "UI/Panels/panel_large");
    kit.Picture(kit.Place("Icon", panel, {0.5f, 1}, {0, -70}, {300, 300}), icon);
    kit.Text(panel, "Title", {0.5f, 1}, {0, -400}, {860, 200}, title, 78);
    // Hidden until the flow shows it through the pointer the caller stores.
    panel.SetActive(false);
    return panel;
}

// `top` is a positive distance down from the card's top edge. At 580 the text box, 380 high, ends
// at 960, which is 600 above the lower edge of a 1560-high card.
engine::ui::Label& Body(const Kit& kit, GameObject& panel, const char* text, float top) {
    return kit.Text(panel, "Body", {0.5f, 1}, {0, -top}, {840, 380}, text, 44,
                    panelkit::Muted);
}

// `y` counts up from the lower edge. At 505 the link, 80 high, ends at 585: it fits between the
// large button, whose top is at 500, and the body text, which ends at 600.
void PrivacyLink(const Kit& kit, GameObject& panel, GDPR& flow, float y) {
    auto& link = kit.Link("PrivacyLink", panel, {0.5f, 0}, {0, y}, {700, 80},
                          "Read our privacy policy", 40, LinkColour);
    link.onClick.Connect(flow, [&flow] { flow.OpenLink(PrivacyAddress); });
}

// A consent row: the whole row flips the choice; the box's tick shows it.
engine::ui::Button& ConsentRow(const Kit& kit, GameObject& panel, const char* name, float top,
                               const char* title, const char* detail, GameObject*& tick) {
    GameObject& row = kit.Place(name, panel, {0.5f, 1}, {0, -top}, {860, 220});
    auto& plate = row.AddComponent<engine::ui::Image>();
    kit.Show(plate, "UI/Consent/row");
    // Sliced with a border of 60, so the corners keep their shape while the middle stretches to
    // 860 by 220.
    plate.type = engine::ui::ImageType::Sliced;
    plate.border = {60, 60, 60, 60};
    // The box covers 40 to 190 across the row; both texts start at 230, which leaves a gap of 40.
    GameObject& box = kit.Place("Box", row, {0, 0.5f}, {40, 0}, {150, 150});
    kit.Picture(box, "UI/Consent/checkbox");
    // `tick` is a reference to a field of the flow, so this assignment gives the flow the object
    // it switches on and off. The tick is a child of the box and lies over it.
    tick = &kit.Place("Checkmark", box, {0.5f, 0.5f}, {6, 10}, {140, 140});
    kit.Picture(*tick, "UI/Consent/tick");
    auto& heading = kit.Text(row, "Title", {0, 1}, {230, -30}, {600, 80}, title, 52);
    heading.alignment = engine::ui::TextAlignment::MiddleLeft;
    auto& line = kit.Text(row, "Detail", {0, 0}, {230, 30}, {600, 90}, detail, 36,
                          panelkit::Muted);
    line.alignment = engine::ui::TextAlignment::MiddleLeft;
    return row.AddComponent<engine::ui::Button>();
}

void BuildOpener(const Kit& kit, GameObject& area, GDPR& flow) {
    GameObject& panel = Panel(kit, area, "MakeBetterPanel", "UI/Consent/heart_chart",
                              "Help us make the studio better!");
    Body(kit, panel,
         "We'd like to learn how you play, to make tattoos more fun, and to show you ads "
         "that fit you. You can change this at any time in Settings.",
         580);
    PrivacyLink(kit, panel, flow, 505);
    // The next card has a button of the same name; the flow tells the two apart by their fields,
    // so they must not be swapped.
    flow.awesomeButtonOne = &kit.Button("AwesomeButton", panel, {0.5f, 0}, {0, 300},
                                        {700, 200}, "UI/Buttons/button_green_large",
                                        "AWESOME!", 80);
    flow.manageDataSettingsButton = &kit.Link("ManageButton", panel, {0.5f, 0}, {0, 140},
                                              {700, 110}, "Manage data settings", 46,
                                              LinkColour);
    flow.makeBetterPanel = &panel;
}

// Repeats the opener's offsets of 580, 505, 300 and 140, so text, link and buttons keep their
// places when one card replaces the other.
void BuildExplanation(const Kit& kit, GameObject& area, GDPR& flow) {
    GameObject& panel =
        Panel(kit, area, "HowBetterPanel", "UI/Consent/shield", "How your data helps");
    Body(kit, panel,
         "Analytics show us which tattoos are too hard and where customers walk out.\n\n"
         "Personalised ads show you offers you care about and keep the studio free.",
         580);
    PrivacyLink(kit, panel, flow, 505);
    flow.awesomeButtonTwo = &kit.Button("AwesomeButton", panel, {0.5f, 0}, {0, 300},
                                        {700, 200}, "UI/Buttons/button_green_large",
                                        "AWESOME!", 80);
    flow.nextButton = &kit.Link("NextButton", panel, {0.5f, 0}, {0, 140}, {700, 110},
                                "Choose for myself", 46, LinkColour);
    flow.howBetterPanel = &panel;
}

void BuildDataSettings(const Kit& kit, GameObject& area, GDPR& flow) {
    // Built without Panel, because this card has no icon: its title moves up to 80 and leaves room
    // for the two rows.
    GameObject& panel = kit.Place("DataSettingsPanel", area, {0.5f, 0.5f}, {0, 0}, PanelSize);
    kit.Card(panel, "UI/Panels/panel_large");
    kit.Text(panel, "Title", {0.5f, 1}, {0, -80}, {860, 160}, "Data settings", 84);
    kit.Text(panel, "Body", {0.5f, 1}, {0, -240}, {840, 200},
             "Tap a row to switch it on or off.", 44, panelkit::Muted);
    // The rows, 220 high, start at 480 and 740, so the first ends at 700 and 40 units lie between
    // them. The second ends at 960, 100 above the top of the CONFIRM button.
    flow.analyticsConsentButton =
        &ConsentRow(kit, panel, "AnalyticsRow", 480, "Analytics",
                    "Helps us improve the game", flow.checkmarkAnalytics);
    flow.advertisingConsentButton =
        &ConsentRow(kit, panel, "AdvertisingRow", 740, "Personalised ads",
                    "Ads picked for you", flow.checkmarkAdvertising);
    flow.acceptButton = &kit.Button("AcceptButton", panel, {0.5f, 0}, {0, 300}, {700, 200},
                                    "UI/Buttons/button_green_large", "CONFIRM", 80);
    flow.backButton = &kit.Link("BackButton", panel, {0.5f, 0}, {0, 140}, {700, 110}, "Back",
                                46, LinkColour);
    // Panel hides the other cards; this one has to do it itself, or it would show from the first
    // frame.
    panel.SetActive(false);
    flow.dataSettingsPanel = &panel;
}

void BuildFinalWarning(const Kit& kit, GameObject& area, GDPR& flow) {
    GameObject& panel =
        Panel(kit, area, "FinalWarningPanel", "UI/Consent/warning", "Are you sure?");
    // There is no privacy link here, so the space between text and button stays empty, while the
    // text and both buttons keep the places they have on the first two cards.
    Body(kit, panel,
         "Without your consent we cannot learn what to make better, and the ads you see "
         "will not be picked for you. You can change your mind any time in Settings.",
         580);
    flow.fixSettingsButton = &kit.Button("FixButton", panel, {0.5f, 0}, {0, 300}, {700, 200},
                                         "UI/Buttons/button_teal_large", "FIX SETTINGS", 72);
    flow.understandButton = &kit.Link("UnderstandButton", panel, {0.5f, 0}, {0, 140},
                                      {700, 110}, "I understand", 46, LinkColour);
    flow.finalWarningPanel = &panel;
}

void BuildLoading(const Kit& kit, GameObject& area, GDPR& flow) {
    // Left active, unlike the cards, since the flow begins by waiting. It is built before them, so
    // a card that shows lies over it.
    GameObject& loading = kit.Place("Loading", area, {0.5f, 0.5f}, {0, 0}, {600, 400});
    // Pinned by its middle, so it turns in place.
    GameObject& spinner = kit.Place("Spinner", loading, {0.5f, 0.5f}, {0, 100}, {200, 200});
    kit.Picture(spinner, "UI/Consent/spinner");
    // One turn a second, clockwise, for as long as the flow waits.
    auto turn = std::make_shared<engine::AnimationClip>();
    turn->name = "Spin";
    turn->length = 1;
    turn->loop = true;
    // The last key falls on the clip's length of 1, and -360 degrees is the same angle as 0, so
    // the loop joins without a jump. A different speed needs both the length and the key changed.
    turn->AddCurve("", engine::AnimatedProperty::Rotation, {{0, 0}, {1, -360}});
    auto spin = std::make_shared<engine::AnimatorController>();
    spin->name = "Spinner";
    // The single state has no transitions, so the controller has nothing to leave it for.
    spin->AddLayer("Base").AddState("Spin", turn);
    spinner.AddComponent<engine::Animator>().SetController(spin);
    kit.Text(loading, "Text", {0.5f, 0}, {0, 40}, {600, 120}, "Loading...", 60,
             panelkit::Light);
    flow.loadingImage = &loading;
}

}  // namespace

void BuildConsentScene(engine::Scene& scene) {
    // The cards are built hidden and show one at a time: their pictures are decoded on the
    // loader's worker and taken as each card shows, so the scene's first frame decodes none.
    Kit kit{scene, scene.engine().Find<engine::Resources>(), true};
    // The ad network starts here, at boot; the flow waits for it to say whether consent
    // applies.
    scene.CreateObject("AdSdkStarter").AddComponent<AdSdkStarter>();
    // Made before the cards, because the builders below write their panels and buttons into it.
    auto& flow = scene.CreateObject("GDPR").AddComponent<GDPR>();

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>();
    scene.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();

    // The studio, dimmed, behind the cards.
    GameObject& back = kit.Fill("Background", canvas);
    // The studio comes in behind the cards a few frames in, decoded on the worker meanwhile:
    // a full-screen picture costs the frame loop several times any other.
    auto& studio = back.AddComponent<engine::ui::Image>();
    studio.raycastTarget = false;
    // The call comes before the picture is there, so the image is set up empty and the dim layer
    // alone covers the background in the first frames.
    PictureOnDemand::AfterFrames(studio, "Studio/background", StudioBehindConsentFrames);
    // A child of the studio image, so it is drawn over the picture when that arrives and under the
    // cards.
    auto& dim = kit.Fill("Dim", back).AddComponent<engine::ui::Image>();
    dim.color = engine::Color(0.1f, 0.06f, 0.12f, 0.72f);
    dim.raycastTarget = false;

    // The cards go inside the safe area, clear of notches and rounded corners, while the
    // background stays outside it and fills the whole screen.
    GameObject& area = kit.Fill("SafeArea", canvas);
    area.AddComponent<SafeAreaRect>();
    BuildLoading(kit, area, flow);
    BuildOpener(kit, area, flow);
    BuildExplanation(kit, area, flow);
    BuildDataSettings(kit, area, flow);
    BuildFinalWarning(kit, area, flow);
}
