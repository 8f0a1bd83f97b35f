/*
 * Assembles the offer popup's object tree once and hands its changing parts to the view as raw
 * pointers. The controller gets the view, and the hub gets the controller, so later code reaches
 * the widgets along that chain. No click handlers are connected here.
 */
#include "game/scenes/SpecialOfferScreen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/economy/SpecialOfferView.h"
#include "game/economy/SpecialOfferViewController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"

namespace ui = engine::ui;
using engine::GameObject;

void BuildSpecialOfferScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    GameObject& root = b.Root(parts, "SpecialOffer");
    auto& view = root.AddComponent<SpecialOfferView>();
    auto& controller = root.AddComponent<SpecialOfferViewController>();
    controller.view = &view;
    view.bg = &b.Backdrop(root, "Bg");

    // Tall enough that "No thanks" keeps clear of the sheet's edge.
    GameObject& window = b.Window(root, "Window", {940, 1410}, "SPECIAL OFFER");
    view.bg2 = &window;
    b.Text(window, "Subtitle", "One of a kind, only today", {0, 460}, {820, 90}, 56,
           PopupBuilder::ink);
    GameObject& skin = b.Node(window, "Skin", {0, 130}, {600, 600});
    // The shine is larger than its 600-unit parent: at 900 wide it reaches 450 each side of
    // centre, still inside the window's half width of 470.
    b.Picture(b.Node(skin, "Shine", {0, 0}, {900, 900}), "UI/sunburst");
    b.Picture(b.Node(skin, "Frame", {0, 0}, {520, 520}), "UI/Frames/frame_selected")
        .preserveAspect = false;
    // The 440 icon leaves a 40-unit margin on each side within the 520 frame.
    view.tattooSKin = &b.Picture(b.Node(skin, "Icon", {0, 0}, {440, 440}), "UI/gun");
    GameObject& tag = b.Node(window, "Unique", {250, 350}, {260, 90});
    auto& tagBack = b.Picture(tag, "UI/Buttons/button_orange_small");
    tagBack.preserveAspect = false;
    b.Text(tag, "Text", "UNIQUE", {0, 4}, {240, 70}, 44, PopupBuilder::paper);
    view.tattooSkinName =
        &b.Text(window, "Name", "", {0, -225}, {860, 100}, 80, PopupBuilder::accent);
    view.collectBtn = &b.ActionButton(window, "CollectBtn", "UI/Buttons/button_green_large",
                                      {0, -400}, {720, 210}, "GET IT", true);
    view.cancelBtn = &b.DeclineButton(window, "CancelBtn", {0, -580}, "No thanks");

    view.groups = {PopupBuilder::HomeGroup(parts)};
    // Hidden only after the view's pointers and groups are filled in.
    view.Hide();
    // Without a hub the popup is still built, but its controller is registered nowhere here.
    if (parts.hub) parts.hub->specialOfferViewController = &controller;
}
