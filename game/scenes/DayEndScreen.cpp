/*
 * Builds the day-end popup as one tree of objects whose root carries both the view and its
 * controller. While the tree grows, the view is given pointers to the labels, buttons and panels
 * it works with.
 */
#include "game/scenes/DayEndScreen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/economy/DayCompletedView.h"
#include "game/economy/DayCompletedViewController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"

namespace ui = engine::ui;
using engine::GameObject;

void BuildDayEndScreen(GameSceneParts& parts) {
    PopupBuilder b(parts);
    GameObject& root = b.Root(parts, "DayCompleted");
    auto& view = root.AddComponent<DayCompletedView>();
    auto& controller = root.AddComponent<DayCompletedViewController>();
    controller.view = &view;
    // Both pointers are copied as they stand now, so parts must already hold them; filling them in
    // later would not reach this controller.
    controller.mainOverlayView = parts.mainOverlayView;
    controller.completeToastView = parts.completeToastView;

    view.bg = &b.Backdrop(root, "Bg");
    GameObject& window = b.Window(root, "Window", {940, 1400}, "DAY 1 DONE", &view.dayText);
    view.bg2 = &window;

    b.Text(window, "Subtitle", "Great work today!", {0, 480}, {820, 90}, 60, PopupBuilder::ink);

    GameObject& cash = b.Node(window, "Cash", {0, 360}, {600, 120});
    b.Picture(b.Node(cash, "Coin", {-200, 0}, {110, 110}), "UI/coin");
    view.moneyTxt = &b.Text(cash, "Amount", "0", {60, 0}, {400, 110}, 84, PopupBuilder::ink);
    // Left alignment keeps the first digit beside the coin however long the amount is: the box
    // starts at 60 - 400/2 = -140, and the coin ends at -200 + 110/2 = -145.
    view.moneyTxt->alignment = ui::TextAlignment::MiddleLeft;

    GameObject& jar = b.Node(window, "TipJar", {0, 50}, {500, 500});
    // The shine comes before the jar so that the smaller jar is drawn over it.
    b.Picture(b.Node(jar, "Shine", {0, 0}, {820, 820}), "UI/sunburst");
    b.Picture(b.Node(jar, "Jar", {0, 0}, {420, 420}), "UI/tip_jar");

    b.Text(window, "Hint", "Watch a video to collect the tips", {0, -240}, {860, 70}, 46,
           PopupBuilder::ink);

    ui::Button& collect =
        b.Button(window, "CollectBtn", "UI/Buttons/button_green_large", {0, -390}, {720, 210});
    view.collectBtn = &collect;
    b.Picture(b.Node(collect.gameObject(), "Coin", {-200, 8}, {120, 120}), "UI/coin");
    view.collectText = &b.Text(collect.gameObject(), "Amount", "500", {40, 8}, {380, 150}, 88,
                               PopupBuilder::paper);
    b.Picture(b.Node(collect.gameObject(), "Video", {330, 85}, {110, 110}), "UI/video_badge");

    view.cancelBtn = &b.DeclineButton(window, "CancelBtn", {0, -590}, "No thanks");

    view.groups = {PopupBuilder::HomeGroup(parts)};
    // Hiding waits until the view's pointers and groups are set, so it never runs on a half-filled
    // view.
    view.Hide();
    if (parts.hub) parts.hub->dayCompleteController = &controller;
}
