/*
 * Builds the book's object tree under the canvas and stores pointers to its parts in the view,
 * which the controller reaches through its own pointer. The cells are not built here: the view
 * receives a template that makes one on demand. The tabs must exist before the page header, which
 * connects its glow to their buttons. Opening and closing run through the transition callbacks,
 * which refer to objects of this same tree.
 */
#include "game/scenes/BookScreen.h"

#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameManager.h"
#include "game/book/TattooBookController.h"
#include "game/book/TattooBookView.h"
#include "game/book/TattooGridButton.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/results/starFxController.h"
#include "game/results/vfxController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"
#include "game/scenes/StarRows.h"
#include "game/studio/MainOverlayView.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

namespace {

const engine::Color Dim{0.1f, 0.07f, 0.12f, 0.72f};

// One cell: its frame takes the press; the tattoo and its stars show while it is enabled, a
// lock while it is not.
struct CellLooks {
    // The cell template keeps a copy of these pointers, so the three sprites stay loaded for cells
    // made later.
    std::shared_ptr<engine::Sprite> passed, selected, locked;
};

// Makes one cell at the grid's origin and fills in the pointers of its TattooGridButton. It sets
// no position, page or tattoo; those are up to the code that calls the template.
TattooGridButton& MakeCell(const PopupBuilder& b, GameObject& grid, Vec2 size,
                           const CellLooks& looks) {
    GameObject& cell = b.Node(grid, "Cell", {0, 0}, size);
    auto& frame = cell.AddComponent<ui::Image>();
    frame.raycastTarget = true;
    auto& button = cell.AddComponent<ui::Button>();
    button.targetGraphic = &frame;
    auto& cellButton = cell.AddComponent<TattooGridButton>();
    cellButton.button = &button;
    cellButton.bg = &frame;
    cellButton.passed = looks.passed;
    cellButton.selected = looks.selected;
    cellButton.locked = looks.locked;

    GameObject& active = b.Node(cell, "Active", {0, 0}, size);
    cellButton.active = &active;
    // The page's picture goes in when the page is drawn.
    auto& tattoo = b.Node(active, "Tattoo", {0, 14}, size * 0.72f).AddComponent<ui::Image>();
    tattoo.preserveAspect = true;
    // The picture lies over the frame, so it must let presses through to it.
    tattoo.raycastTarget = false;
    cellButton.tattoo = &tattoo;
    // The row's middle sits 34 units above the cell's lower edge: for a height of 240, -120 + 34 =
    // -86.
    GameObject& stars = b.Node(active, "Stars", {0, -size.y / 2 + 34}, {size.x, 70});
    // For a width of 270 the step is 64.8, so the 64-wide stars stand side by side at -64.8, 0 and
    // 64.8 without overlapping.
    const float step = size.x * 0.24f;
    GameObject* marks[3];
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * step;
        // The empty star is made before the filled one and lies under it, so hiding a filled star
        // uncovers the empty one.
        b.Picture(b.Node(stars, "Empty", {x, 0}, {64, 64}), "UI/star_empty");
        marks[i] = &b.Node(stars, "Star", {x, 0}, {64, 64});
        b.Picture(*marks[i], "UI/star_filled");
    }
    cellButton.star1 = marks[0];
    cellButton.star2 = marks[1];
    cellButton.star3 = marks[2];

    GameObject& disable = b.Node(cell, "Disable", {0, 0}, size);
    b.Picture(b.Node(disable, "Lock", {0, 0}, size * 0.4f), "UI/lock").color =
        engine::Color(1, 1, 1, 0.8f);
    cellButton.disable = &disable;
    // A new cell starts with its enabled look, so the lock must be switched off here.
    disable.SetActive(false);
    return cellButton;
}

// The page header's row: three stars over the page number that light one after another when
// the book opens, with the tab's star glowing behind them (gold for the regular tattoos, icy
// for the season's).
vfxController& PageHeader(const PopupBuilder& b, GameObject& panel, GameObject& bg,
                          TattooBookView& view) {
    GameObject& header = b.Node(panel, "PageHeader", {0, -625}, {600, 110});
    auto& row = header.AddComponent<starFxController>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand at -90, 0 and 90, the middle one larger and 10 units higher.
        GameObject& star = b.Node(header, "Star", {(i - 1) * 90.0f, i == 1 ? 10.0f : 0.0f},
                                  i == 1 ? Vec2{84, 84} : Vec2{66, 66});
        b.Picture(star, "UI/star_filled");
        // Hidden from the build on, so no star shows before the row's first Reset.
        star.SetActive(false);
        row.starFX.push_back(&star);
    }
    // With the default count of 3, the stars light at 0.15, 0.30 and 0.45 seconds after a reset
    // and the row is complete at 0.60.
    row.delay = 0.15f;
    bg.AddComponent<StarRowRestart>().row = &row;

    auto& effects = header.AddComponent<vfxController>();
    effects.starRow = &row;
    // Returns a maker for one effect. The maker outlives this function, so it copies the builder
    // and the values; it refers to the header, which is the object its effects are made under.
    auto effect = [&b, &header](const char* name, const char* art, Vec2 size,
                                engine::Color tint) {
        return [b, &header, name, art, size, tint]() -> GameObject& {
            GameObject& made = b.Node(header, name, {0, 6}, size);
            // PlayStarFX finds old effects by this tag; without it another glow would pile up with
            // each play.
            made.tag = "Effects";
            b.Picture(made, art).color = tint;
            // First among its siblings, so the glow is drawn behind the three stars.
            made.SetSiblingIndex(0);
            return made;
        };
    };
    // The null entry fills slot 0, which stands for no background; the controller's default of 1
    // picks the glow.
    effects.bgFxTemplates = {nullptr, effect("Glow", "UI/sun_rays", {420, 200},
                                             engine::Color(1, 0.9f, 0.5f, 0.45f))};
    // Star image 0 is the regular tab and 1 the season tab. Both have a single variant, so
    // currentStarFx has to stay 0.
    effects.starFx01Templates = {effect("TabStar", "UI/star_filled", {130, 130},
                                        engine::Color(1, 0.85f, 0.3f, 0.35f))};
    effects.starFx02Templates = {effect("TabStar", "UI/star_filled", {130, 130},
                                        engine::Color(0.55f, 0.85f, 1, 0.45f))};
    // A view whose tab button is still null is skipped without a message, and that tab would then
    // never change the glow.
    if (view.tattooBtn) view.tattooBtn->onClick.Connect(effects, [&effects] {
        effects.ChangedStarImage(0);
    });
    if (view.seasonBtn) view.seasonBtn->onClick.Connect(effects, [&effects] {
        effects.ChangedStarImage(1);
    });
    return effects;
}

// Besides the button, this hands back through `picture` the image on the button's own object, so
// the view can change the tab's art. Both tabs start with the grey art.
ui::Button& Tab(const PopupBuilder& b, GameObject& parent, const char* name, float x,
                const char* caption, ui::Image** picture) {
    ui::Button& tab = b.Button(parent, name, "UI/Buttons/button_grey_medium", {x, 0}, {420, 130});
    *picture = tab.gameObject().GetComponent<ui::Image>();
    b.Text(tab.gameObject(), "Text", caption, {0, 6}, {380, 110}, 56, PopupBuilder::paper);
    return tab;
}

}  // namespace

void BuildBookScreen(GameSceneParts& parts) {
    // Without a canvas nothing is built, and the hub's book controller is left as it was.
    if (!parts.canvas) return;
    PopupBuilder b(parts);
    GameObject& root = b.Root(parts, "TattooBook");
    auto& view = root.AddComponent<TattooBookView>();
    auto& controller = root.AddComponent<TattooBookController>();
    controller.tattooBookView = &view;
    view.sdkInitializer = parts.sdkInitializer;

    GameObject& bg = b.Backdrop(root, "Bg");
    view.bg = &bg;
    GameObject& panel = b.Window(bg, "Panel", {1060, 2040}, "TATTOO BOOK");

    GameObject& tabs = b.Node(panel, "Tabs", {0, 830}, {900, 130});
    view.tattooBtn = &Tab(b, tabs, "TattooBtn", -220, "TATTOOS", &view.tattooImage);
    view.seasonBtn = &Tab(b, tabs, "SeasonBtn", 220, "SEASON", &view.seasonImage);
    view.tattooOn = view.seasonOn = b.Art("UI/Buttons/button_teal_medium");
    view.tattooOff = view.seasonOff = b.Art("UI/Buttons/button_grey_medium");

    GameObject& close = b.Node(panel, "CloseBtn", {470, 1000}, {170, 170});
    b.Picture(close, "UI/close").raycastTarget = true;
    view.closeBtn = &close.AddComponent<ui::Button>();

    view.cellSize = {270, 240};
    view.cellSpacing = {24, 16};
    view.gridColumns = 3;
    // Three columns and five rows with the gaps between them: 858 by 1264. The numbers repeat
    // cellSize, cellSpacing and gridColumns, so they must change together.
    GameObject& grid = b.Node(panel, "Grid", {0, 100}, {3 * 270 + 2 * 24, 5 * 240 + 4 * 16});
    view.tattooGrid = &grid;
    const Vec2 cellSize = view.cellSize;
    // The cells are made when the book first opens; their looks are read with the scene.
    const CellLooks looks{b.Art("UI/Frames/frame_even"), b.Art("UI/Frames/frame_selected"),
                          b.Art("UI/Frames/frame_odd")};
    // Captures copies, since the template is called after this function and its locals are gone.
    view.tattooBtnTemplate = [b, cellSize, looks](GameObject& into) -> TattooGridButton& {
        return MakeCell(b, into, cellSize, looks);
    };

    // Over a closed page: the page's cells stay visible, dimmed, under the price and the video.
    GameObject& blocked = b.Node(panel, "Blocked", {0, 100}, {960, 1290});
    auto& shade = blocked.AddComponent<ui::Image>();
    shade.color = Dim;
    // Takes the presses so they do not reach the cells beneath. At 960 by 1290 around the same
    // centre as the grid, it reaches 51 units past it at the sides and 13 above and below.
    shade.raycastTarget = true;
    b.Picture(b.Node(blocked, "Lock", {0, 260}, {220, 220}), "UI/lock");
    view.groupLimitationText =
        &b.Text(blocked, "UnlocksAt", "", {0, 60}, {900, 130}, 92, PopupBuilder::paper);
    view.blocked = &blocked;
    view.unlockPageAdBtn = &b.ActionButton(blocked, "UnlockPageAdBtn",
                                           "UI/Buttons/button_green_large", {0, -160},
                                           {640, 190}, "UNLOCK", true);

    GameObject& pages = b.Node(panel, "Pages", {0, -760}, {900, 170});
    view.bottomBtn = &pages;
    view.previousBtn = &b.Button(pages, "PreviousBtn", "UI/Buttons/button_round", {-340, 0},
                                 {160, 160});
    b.Picture(b.Node(view.previousBtn->gameObject(), "Arrow", {0, 0}, {90, 90}),
              "UI/arrow_left");
    view.nextBtn =
        &b.Button(pages, "NextBtn", "UI/Buttons/button_round", {340, 0}, {160, 160});
    b.Picture(b.Node(view.nextBtn->gameObject(), "Arrow", {0, 0}, {90, 90}), "UI/arrow_right");
    view.currentPage = &b.Text(pages, "Current", "1", {-90, 0}, {140, 110}, 80);
    b.Text(pages, "Of", "/", {0, 0}, {60, 110}, 80);
    view.maximumPage = &b.Text(pages, "Maximum", "1", {90, 0}, {140, 110}, 80);

    view.rewardVideo = &b.ActionButton(panel, "RewardVideo", "UI/Buttons/button_orange_large",
                                       {0, -900}, {560, 150}, "MORE", true);
    view.rewardVideo->gameObject().SetActive(false);

    vfxController& headerEffects = PageHeader(b, panel, bg, view);

    auto& transitions = bg.AddComponent<VantorLibrary::ViewTransitionEvents>();
    // This is 0.03 seconds more than the outro's 0.12 second shrink; keep it the longer of the two
    // when changing either.
    transitions.disableOutroDelay = 0.15f;
    // Opening the book removes the last glow, makes it anew for the tab chosen last and sets the
    // row's star count again.
    transitions.intro.push_back([&headerEffects] { headerEffects.PlayStarFX(); });
    transitions.intro.push_back([&panel] {
        // Set at once, so the growth starts from 0.85 on the first opening too, when the panel is
        // still at full size. OutBack then overshoots full size slightly before settling.
        panel.transform.localScale = {0.85f, 0.85f, 1};
        engine::Tween::Scale(panel, engine::Vec3::One(), 0.2f, engine::Ease::OutBack);
    });
    transitions.outro.push_back(
        [&panel] { engine::Tween::Scale(panel, {0.85f, 0.85f, 1}, 0.12f); });
    view.viewTransitionEvents = &transitions;
    // Hidden once everything under it is wired. The root stays active, so the view and controller
    // on it are not switched off with the closed book.
    bg.SetActive(false);

    if (parts.hub) parts.hub->tattooBookController = &controller;
}
