#include "game/scenes/StoreUpgradeScreen.h"

#include "engine/core/Scene.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameManager.h"
#include "game/economy/StoreUpgradeController.h"
#include "game/economy/StoreUpgradeView.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"
#include "game/studio/MainOverlayView.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

namespace {

// The price of upgrade n + 1 with n owned, one key per furnishing object: each step of the
// room costs a little more than a good day's pay did at the step before. The first is within
// the pay of the very first level, so the onboarding can always be completed.
constexpr float upgradePrices[] = {300,  450,  650,  900,  1200, 1600,
                                   2100, 2700, 3400, 4200, 5200, 6500};
constexpr int cooldownMinutes = 15;

// Where the celebration rises from: the middle of the room, in world units.
constexpr engine::Vec3 celebrationOrigin{0, 2.4f, 0};

// The effect is a child of the controller's object, so it takes its place from celebrationOrigin
// and needs no position of its own.
void BuildCelebration(GameSceneParts& parts, GameObject& owner, StoreUpgradeView& view,
                      const PopupBuilder& b) {
    GameObject& object = parts.scene->CreateObject("UpgradeVFXTemplate", &owner);
    auto& effect = object.AddComponent<engine::ParticleSystem>();
    effect.looping = false;
    effect.duration = 1.2f;
    effect.emissionRate = 0;
    // With an emission rate of 0 these bursts are the only source: 28 stars at once and 16 more a
    // quarter of a second later, 44 in all.
    effect.bursts = {{0, 28}, {0.25f, 16}};
    effect.startLifetimeMin = 1.0f;
    effect.startLifetimeMax = 1.6f;
    effect.startSpeedMin = 3;
    effect.startSpeedMax = 7;
    effect.startSizeMin = 0.35f;
    effect.startSizeMax = 0.8f;
    effect.startRotationMin = -40;
    effect.startRotationMax = 40;
    effect.angularVelocityMin = -120;
    effect.angularVelocityMax = 120;
    effect.coneAngle = 180;
    effect.shapeRadius = 1.5f;
    effect.gravity = {0, -5};
    effect.startColorA = {1, 0.85f, 0.3f, 1};
    effect.startColorB = {1, 1, 1, 1};
    effect.sprite = b.Art("UI/star_filled");
    effect.sortingOrder = 60;
    object.SetActive(false);
    view.upgradeVFX = &effect;
}

// Dereferences the home overlay and its bottom bar without a check, so the caller tests both
// first. It also fills view.notificationIcon, which stays unset by this builder when there is no
// bar.
ui::Button& EntryButton(GameSceneParts& parts, const PopupBuilder& b, StoreUpgradeView& view) {
    GameObject& bottom = *parts.mainOverlayView->bottomBtn;
    GameObject& entry = parts.scene->CreateObject("UpgradeEntry", &bottom);
    auto& rect = entry.AddComponent<ui::RectTransform>();
    // Anchor and pivot are both the top right corner, so the offset runs from the bar's corner to
    // the button's: 40 in from the right and 190 up. At 200 high, the button overlaps the bar's
    // top edge by 10.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    rect.anchoredPosition = {-40, 190};
    rect.sizeDelta = {200, 200};
    auto& back = entry.AddComponent<ui::Image>();
    back.sprite = b.Art("UI/Buttons/button_round");
    back.preserveAspect = true;
    b.Picture(b.Node(entry, "Icon", {0, 12}, {130, 130}), "Studio/Upgrades/05_floor_lamp");
    b.Text(entry, "Text", "SHOP", {0, -78}, {200, 60}, 44, PopupBuilder::paper);
    // Centred 72 out from the middle with a half size of 38, the dot reaches 110, so it pokes 10
    // past the button's edge at 100.
    GameObject& dot = b.Node(entry, "Notification", {72, 72}, {76, 76});
    b.Picture(dot, "UI/notification");
    dot.SetActive(false);
    view.notificationIcon = &dot;
    auto& button = entry.AddComponent<ui::Button>();
    button.targetGraphic = &back;
    return button;
}

ui::Image& AddDimmer(GameObject& object, float alpha) {
    auto& image = object.AddComponent<ui::Image>();
    image.color = engine::Color(0.06f, 0.03f, 0.09f, alpha);
    image.raycastTarget = true;
    return image;
}

}  // namespace

void BuildStoreUpgradeScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    engine::Scene& scene = *parts.scene;

    GameObject& studioSide = scene.CreateObject("StoreUpgrade", parts.studio);
    studioSide.transform.localPosition = celebrationOrigin;
    auto& controller = studioSide.AddComponent<StoreUpgradeController>();
    for (int i = 0; i < static_cast<int>(std::size(upgradePrices)); ++i)
        controller.upgradeCostCurve.keys.push_back({static_cast<float>(i), upgradePrices[i]});
    controller.minutes = cooldownMinutes;

    GameObject& root = b.Root(parts, "StoreUpgrade");
    auto& view = root.AddComponent<StoreUpgradeView>();
    controller.upgradeView = &view;
    view.upgrades = parts.studioUpgrades;
    BuildCelebration(parts, studioSide, view, b);

    // A light backdrop: the studio stays in sight above the sheet (which sits above the banner
    // strip), so each upgrade is seen taking its place; the backdrop only keeps taps off the
    // home screen.
    GameObject& bg = b.Stretch(root, "Bg");
    AddDimmer(bg, 0.25f);
    view.bg = &bg;
    GameObject& blocker = b.Stretch(bg, "Blocker");
    AddDimmer(blocker, 0.45f);
    blocker.SetActive(false);
    view.blockerPanel = &blocker;

    constexpr Vec2 sheet{1060, 860};
    GameObject& window = b.Window(bg, "Window", sheet, "UPGRADES");
    window.GetComponent<ui::RectTransform>()->anchoredPosition = {0, -1218 + 240 + sheet.y / 2};

    ui::Button& close = b.Button(window, "CloseBtn", "UI/Buttons/button_round",
                                 {sheet.x / 2 - 70, sheet.y / 2 - 40}, {140, 140});
    b.Picture(b.Node(close.gameObject(), "Icon", {0, 4}, {80, 80}), "UI/close");
    view.closeBtn = &close;

    GameObject& available = b.Node(window, "Available", {0, -40}, {1000, 680});
    view.upgradeAvailable = &available;
    b.Text(available, "Subtitle", "Furnish your studio!", {0, 200}, {900, 90}, 62);
    b.Text(available, "Hint", "Every upgrade adds a piece to the room", {0, 120}, {940, 70}, 42,
           PopupBuilder::ink);

    GameObject& buy = b.Node(available, "UpgradeBtn", {-235, -70}, {460, 220});
    GameObject& buyEnable = b.Stretch(buy, "BuyEnable");
    auto& enableImage = buyEnable.AddComponent<ui::Image>();
    enableImage.sprite = b.Art("UI/Buttons/button_green_large");
    GameObject& buyDisable = b.Stretch(buy, "BuyDisable");
    b.Picture(buyDisable, "UI/Buttons/button_grey_large").preserveAspect = false;
    buyDisable.SetActive(false);
    b.Text(buy, "Text", "BUY", {0, 40}, {400, 80}, 60, PopupBuilder::paper);
    view.currentCost = &b.Text(buy, "Cost", "$0", {0, -30}, {400, 90}, 70, PopupBuilder::paper);
    view.upgradeBtn = &buy.AddComponent<ui::Button>();
    view.upgradeBtn->targetGraphic = &enableImage;
    view.buyEnable = &buyEnable;
    view.buyDisable = &buyDisable;

    ui::Button& free = b.ActionButton(available, "AdUpgrade", "UI/Buttons/button_orange_large",
                                      {235, -70}, {420, 220}, "FREE", true);
    view.adUpgrade = &free;
    view.adAvailableTimer =
        &b.Text(available, "Timer", "", {235, -230}, {420, 80}, 56, PopupBuilder::accent);

    GameObject& maxed = b.Node(window, "Maxed", {0, -40}, {1000, 680});
    b.Text(maxed, "Title", "Fully furnished!", {0, 80}, {900, 110}, 84, PopupBuilder::accent);
    b.Text(maxed, "Hint", "Your studio has everything it needs", {0, -40}, {940, 80}, 50);
    maxed.SetActive(false);
    view.upgradeMaxed = &maxed;

    // The onboarding: the close and free buttons are covered, each by a shade of its own shape
    // (a shade over the window's whole right half darkened its title and hint as well), and
    // the hand points at the buy button, which stays free.
    GameObject& top = b.Node(window, "TopBlocker", {0, 0}, sheet);
    auto cover = [&](const char* name, const ui::Button& button, const char* art) {
        const auto& placed = *button.gameObject().GetComponent<ui::RectTransform>();
        const auto& holder = *button.gameObject().parent()->GetComponent<ui::RectTransform>();
        Vec2 at = placed.anchoredPosition;
        if (button.gameObject().parent() != &window) at = at + holder.anchoredPosition;
        AddDimmer(b.Node(top, name, at, placed.sizeDelta), 0.55f).sprite = b.Art(art);
    };
    cover("OverClose", close, "UI/Buttons/button_round");
    cover("OverFree", free, "UI/Buttons/button_orange_large");
    top.SetActive(false);
    view.topBlockerPanel = &top;
    // Its fingertip on the button right of the price, which it would hide.
    GameObject& hand = b.Node(window, "Hand", {-50, -250}, {220, 220});
    b.Picture(hand, "UI/hand_hint");
    hand.SetActive(false);
    view.handIcon = &hand;

    if (parts.mainOverlayView && parts.mainOverlayView->bottomBtn) {
        ui::Button& entry = EntryButton(parts, b, view);
        entry.onClick.Connect(view, [&view] { view.Show(); });
    }
    view.Hide();
    if (parts.hub) parts.hub->storeUpgrade = &controller;
}
