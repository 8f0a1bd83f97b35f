/*
 * Builds the gift box pop-up: one root holding a backdrop and two windows, the offer and the
 * reward, whose pieces are handed to the view. The controller sits on the same object and reaches
 * the screen through that view. No tap is handled here; the code places objects, fills in
 * references, closes the view and gives the hub the controller if there is a hub.
 */
#include "game/scenes/GiftBoxScreen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/economy/GiftBoxView.h"
#include "game/economy/GiftBoxViewController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"

namespace ui = engine::ui;
using engine::GameObject;

void BuildGiftBoxScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    GameObject& root = b.Root(parts, "GiftBox");
    auto& view = root.AddComponent<GiftBoxView>();
    auto& controller = root.AddComponent<GiftBoxViewController>();
    controller.view = &view;
    view.bg = &b.Backdrop(root, "Bg");

    // Tall enough that "No thanks" keeps clear of the sheet's edge.
    GameObject& offer = b.Window(root, "Offer", {940, 1360}, "FREE GIFT!");
    view.bg2 = &offer;
    b.Text(offer, "Subtitle", "A present for the studio!", {0, 440}, {820, 90}, 60,
           PopupBuilder::ink);
    GameObject& present = b.Node(offer, "Present", {0, 90}, {560, 560});
    b.Picture(b.Node(present, "Shine", {0, 0}, {860, 860}), "UI/sunburst");
    b.Picture(b.Node(present, "Box", {0, 0}, {500, 500}), "UI/present");
    b.Text(offer, "Hint", "Open it to get a new gun skin", {0, -230}, {860, 70}, 46,
           PopupBuilder::ink);
    view.collectBtn = &b.ActionButton(offer, "CollectBtn", "UI/Buttons/button_green_large",
                                      {0, -385}, {720, 210}, "OPEN", true);
    view.cancelBtn = &b.DeclineButton(offer, "CancelBtn", {0, -565}, "No thanks");

    // A sibling of the offer, not its child, so either window can be shown without the other.
    GameObject& reward = b.Window(root, "Reward", {940, 1300}, "NEW GUN SKIN!");
    view.rewardBg = &reward;
    GameObject& skin = b.Node(reward, "Skin", {0, 120}, {600, 600});
    b.Picture(b.Node(skin, "Shine", {0, 0}, {900, 900}), "UI/sunburst");
    // Fills its whole 520 square whatever the picture's proportions, which leaves a band of 40
    // round the 440 icon.
    b.Picture(b.Node(skin, "Frame", {0, 0}, {520, 520}), "UI/Frames/frame_selected")
        .preserveAspect = false;
    // No skin has been won at build time, so a plain gun and an empty name hold the places.
    view.tattooSKin = &b.Picture(b.Node(skin, "Icon", {0, 0}, {440, 440}), "UI/gun");
    view.tattooSkinName =
        &b.Text(reward, "Name", "", {0, -250}, {860, 110}, 84, PopupBuilder::accent);
    b.Text(reward, "Equipped", "Equipped on your tattoo gun", {0, -340}, {860, 70}, 46,
           PopupBuilder::ink);
    view.closeBtn = &b.ActionButton(reward, "CloseBtn", "UI/Buttons/button_green_large", {0, -500},
                                    {640, 200}, "GREAT!", false);

    view.groups = {PopupBuilder::HomeGroup(parts)};
    // Comes after the view has its windows, buttons and groups, so whatever it touches is already
    // set.
    view.Hide();
    if (parts.hub) parts.hub->giftBoxViewController = &controller;
}
