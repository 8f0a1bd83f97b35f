/*
 * Assembles the VIP popup and leaves it hidden, with view and controller together on its root. The
 * window is a child of the backdrop, so the single bg pointer given to the view covers both. The
 * view also gets the pay text and the two buttons, whose clicks are not connected here. The hub,
 * if present, receives the controller last.
 */
#include "game/scenes/VipOfferScreen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameManager.h"
#include "game/economy/VIPView.h"
#include "game/economy/VIPViewController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"

namespace ui = engine::ui;
using engine::GameObject;

void BuildVipOfferScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    GameObject& root = b.Root(parts, "VIPOffer");
    auto& view = root.AddComponent<VIPView>();
    auto& controller = root.AddComponent<VIPViewController>();
    controller.view = &view;
    GameObject& bg = b.Backdrop(root, "Bg");
    view.bg = &bg;

    // The window sits low, so the VIP in the chair stays in view above it.
    GameObject& window = b.Window(bg, "Window", {940, 1100}, "VIP CUSTOMER");
    // At 1100 high, the window spans -970 to 130 around this centre, which leaves the upper part
    // of the screen open.
    window.GetComponent<ui::RectTransform>()->anchoredPosition = {0, -420};
    // The window's top edge is at 550, so the crown, 640 to 880, floats 90 above it.
    b.Picture(b.Node(window, "Crown", {0, 760}, {240, 240}), "UI/crown");
    b.Text(window, "Subtitle", "A star wants your ink!", {0, 340}, {820, 90}, 60,
           PopupBuilder::ink);

    GameObject& pay = b.Node(window, "Pay", {0, 170}, {800, 200});
    auto& payBack = pay.AddComponent<ui::Image>();
    payBack.sprite = b.Art("UI/Buttons/button_grey_small");
    // Slicing keeps the 60 unit corners unstretched; in this 800 by 200 panel only the middle 680
    // by 80 stretches both ways.
    payBack.type = ui::ImageType::Sliced;
    payBack.border = {60, 60, 60, 60};
    payBack.raycastTarget = false;
    payBack.color = engine::Color(0.08f, 0.06f, 0.1f, 0.75f);
    b.Picture(b.Node(pay, "Coin", {-290, 0}, {130, 130}), "UI/coin");
    view.priceText = &b.Text(pay, "Amount", "400", {-110, 0}, {240, 140}, 96, PopupBuilder::gold);
    b.Text(pay, "Per", "per", {60, 0}, {110, 90}, 56, PopupBuilder::paper);
    b.Picture(b.Node(pay, "Star", {230, 0}, {130, 130}), "UI/star_filled");

    b.Text(window, "Hint", "Watch a video to serve the VIP", {0, 10}, {860, 70}, 46,
           PopupBuilder::ink);
    view.collectBtn = &b.ActionButton(window, "CollectBtn", "UI/Buttons/button_green_large",
                                      {0, -150}, {720, 210}, "SERVE", true);
    view.cancelBtn = &b.DeclineButton(window, "CancelBtn", {0, -340}, "Send away");

    view.Hide();
    if (parts.hub) parts.hub->vipViewController = &controller;
}
