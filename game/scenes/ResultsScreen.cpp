#include "game/scenes/ResultsScreen.h"

// Sections: small builders of UI pieces; the window and its evaluating phase; the rating and
// stars; the next-page block and its offer; the pay block; audio; the controllers.
//
// Layout numbers are in the 1125 x 2436 reference space, relative to the screen's centre
// unless said otherwise. The window grows from 974 to 1661.8 units high; the blocks that show
// after it grew sit in the part it grows into.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/base/GameManager.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/Drawable.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/results/BreakdownLooks.h"
#include "game/results/CompletitionCheckerBehaviour.h"
#include "game/results/ScoreBreakdownView.h"
#include "game/results/ScreenCapture.h"
#include "game/results/TimeLapse.h"
#include "engine/core/Log.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// The palette of the game's panels: ink outlines, cream paper, warm accents.
const Color ink{0.17f, 0.12f, 0.18f, 1};
const Color paper{1.0f, 0.96f, 0.88f, 1};
const Color accent{0.85f, 0.39f, 0.29f, 1};
const Color gold{0.98f, 0.76f, 0.22f, 1};

struct ResultsBuilder {
    engine::Scene& scene;
    engine::Resources* resources;

    std::shared_ptr<engine::Sprite> Art(const char* path) const {
        return resources ? resources->LoadSprite(path) : nullptr;
    }

    // A rectangle pinned by its centre to its parent's centre.
    GameObject& Node(GameObject& parent, const char* name, Vec2 position, Vec2 size) const {
        GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object;
    }

    GameObject& Stretch(GameObject& parent, const char* name) const {
        GameObject& object = scene.CreateObject(name, &parent);
        object.AddComponent<ui::RectTransform>().StretchToParent();
        return object;
    }

    ui::Image& Picture(GameObject& object, const char* path, Color tint = Color::White()) const {
        auto& image = object.AddComponent<ui::Image>();
        image.sprite = Art(path);
        image.color = tint;
        image.raycastTarget = false;
        image.preserveAspect = true;
        return image;
    }

    // A panel picture whose rounded corners keep their size however far it stretches.
    ui::Image& Panel(GameObject& object, const char* path, float border) const {
        auto& image = object.AddComponent<ui::Image>();
        image.sprite = Art(path);
        image.type = ui::ImageType::Sliced;
        image.border = {border, border, border, border};
        image.raycastTarget = false;
        return image;
    }

    ui::Label& Text(GameObject& parent, const char* name, const std::string& text, Vec2 position,
                    Vec2 size, float fontSize, Color color = ink) const {
        GameObject& object = Node(parent, name, position, size);
        auto& label = object.AddComponent<ui::Label>();
        label.text = text;
        label.fontSize = fontSize;
        label.color = color;
        label.alignment = ui::TextAlignment::MiddleCenter;
        label.wrap = false;
        label.raycastTarget = false;
        return label;
    }

    ui::Button& Button(GameObject& parent, const char* name, const char* art, Vec2 position,
                       Vec2 size) const {
        GameObject& object = Node(parent, name, position, size);
        auto& image = object.AddComponent<ui::Image>();
        image.sprite = Art(art);
        auto& button = object.AddComponent<ui::Button>();
        button.targetGraphic = &image;
        return button;
    }
};

// --- The window and its evaluating phase -----------------------------------------------

// One side of the comparison: a framed square whose picture wipes in from the bottom.
ui::Image& Comparison(const ResultsBuilder& b, GameObject& parent, const char* name, Vec2 position,
                      const char* caption) {
    GameObject& frame = b.Node(parent, name, position, {400, 400});
    b.Picture(frame, "UI/Frames/frame_even").preserveAspect = false;
    GameObject& picture = b.Node(frame, "Picture", {0, 0}, {340, 340});
    auto& image = picture.AddComponent<ui::Image>();
    image.type = ui::ImageType::Filled;
    image.fillMethod = ui::FillMethod::Vertical;
    image.fillOrigin = 0;
    image.raycastTarget = false;
    image.SetFillAmount(0);
    b.Text(frame, "Caption", caption, {0, -235}, {400, 60}, 40, ink);
    return image;
}

// A star: the empty star, its fill for a partly earned star, and the earned star on top.
StarDara Star(const ResultsBuilder& b, GameObject& parent, const char* name, Vec2 position,
              float side) {
    GameObject& holder = b.Node(parent, name, position, {side, side});
    StarDara star;
    star.holder = &b.Picture(holder, "UI/star_empty");
    GameObject& fill = b.Stretch(holder, "Fill");
    star.starFill = &b.Picture(fill, "UI/star_filled");
    star.starFill->type = ui::ImageType::Filled;
    star.starFill->fillMethod = ui::FillMethod::Horizontal;
    star.starFill->fillOrigin = 0;
    star.starFill->SetFillAmount(0);
    // The earned star sits beside the holder, not in it: a fully earned star shows no holder.
    GameObject& earned = b.Node(parent, (std::string(name) + "Earned").c_str(), position,
                                {side * 1.08f, side * 1.08f});
    b.Picture(earned, "UI/star_filled");
    star.starParticle = &earned;
    return star;
}

ui::Slider& Progress(const ResultsBuilder& b, GameObject& parent, const char* name,
                     Color fillColor) {
    GameObject& track = b.Stretch(parent, name);
    auto& slider = track.AddComponent<ui::Slider>();
    slider.interactable = false;
    GameObject& area = b.Stretch(track, "Fill Area");
    GameObject& fill = b.Stretch(area, "Fill");
    auto& image = fill.AddComponent<ui::Image>();
    image.color = fillColor;
    image.raycastTarget = false;
    slider.fillRect = fill.GetComponent<ui::RectTransform>();
    return slider;
}

// A video offer: a button with the video badge in its corner and a caption.
ui::Button& Offer(const ResultsBuilder& b, GameObject& parent, const char* name, const char* art,
                  Vec2 position, Vec2 size, const std::string& caption, ui::Label** captionOut) {
    ui::Button& button = b.Button(parent, name, art, position, size);
    ui::Label& label =
        b.Text(button.gameObject(), "Text", caption, {30, 6}, {size.x - 120, size.y}, 58, paper);
    if (captionOut) *captionOut = &label;
    GameObject& badge = b.Node(button.gameObject(), "VideoBadge", {-size.x / 2 + 62, 4}, {96, 96});
    b.Picture(badge, "UI/video_badge");
    return button;
}

void BuildWindow(const ResultsBuilder& b, GameObject& toastBG, GameObject& content,
                 CompleteToastView& view) {
    GameObject& window = b.Node(toastBG, "WindowBg",
                                {0, CompleteToastView::closedWindowY},
                                {CompleteToastView::closedWindowWidth,
                                 CompleteToastView::closedWindowHeight});
    b.Panel(window, "UI/Panels/panel_large", 90).color = paper;
    view.windowBg = window.GetComponent<ui::RectTransform>();

    ui::Label& evaluating =
        b.Text(content, "EvaluatingText", "Evaluating", {0, 520}, {800, 110}, 84, ink);
    evaluating.alignment = ui::TextAlignment::MiddleLeft;
    // The dots grow to the right of a fixed start, so the word does not shift as they come.
    evaluating.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {140, 520};
    view.evaluatingText = &evaluating;
    view.refImg = &Comparison(b, content, "Reference", {-230, 160}, "Request");
    view.drawImg = &Comparison(b, content, "Drawing", {230, 160}, "Your work");
}

// The time-lapse plays over the drawing in its frame; the round buttons beside the frame's
// right edge play it again and export it as an animated GIF.
void BuildTimeLapse(const ResultsBuilder& b, CompleteToastView& view) {
    GameObject& frame = *view.drawImg->gameObject().parent();
    GameObject& screen = b.Node(frame, "TimeLapse", {0, 0}, {340, 340});
    screen.AddComponent<ui::Image>().raycastTarget = false;
    screen.SetActive(false);
    auto& player = frame.AddComponent<TimeLapse>();
    player.image = screen.GetComponent<ui::Image>();
    player.covered = &view.drawImg->gameObject();
    auto corner = [&](const char* name, float y, const char* icon) -> ui::Button& {
        ui::Button& button =
            b.Button(frame, name, "UI/Buttons/button_round", {265, y}, {100, 100});
        b.Picture(b.Node(button.gameObject(), "Icon", {0, 0}, {58, 58}), icon, ink)
            .raycastTarget = false;
        return button;
    };
    corner("ReplayBtn", 65, "UI/arrow_right").onClick.Connect(player, [&player] {
        if (Penwork::Drawable::Instance) player.Play(Penwork::Drawable::Instance->strokeLog());
    });
    corner("GifBtn", -65, "UI/arrow_down").onClick.Connect(player, [&player] {
        if (!Penwork::Drawable::Instance) return;
        if (auto file = player.Export(Penwork::Drawable::Instance->strokeLog()))
            engine::Log::Info("TimeLapse: saved '" + file->string() + "'");
    });
}

// --- The rating and the stars ----------------------------------------------------------

void BuildRating(const ResultsBuilder& b, GameObject& content, CompleteToastView& view) {
    // Soft rays behind the row: the light the stars come up in. A faint star shape there read
    // as a smudge on the panel.
    GameObject& glow = b.Node(content, "SunShine", {0, 600}, {820, 820});
    glow.transform.localRotation = 14;
    b.Picture(glow, "UI/sun_rays", Color{1, 1, 1, 0.55f});
    view.sunShine = &glow;

    GameObject& celebration = b.Node(content, "CelebrationSection", {0, 0}, {1100, 1600});
    GameObject& crown = b.Node(celebration, "Crown", {0, 955}, {150, 150});
    b.Picture(crown, "UI/crown");
    view.celebrationSection = &celebration;

    // The five ratings, from no star to perfect.
    const char* texts[] = {"Oops!", "Keep practising", "Not bad!", "Great job!", "Perfect!"};
    ui::Label** slots[] = {&view.text0Star, &view.text1Star, &view.text2Star, &view.text3Star,
                           &view.textPerfect};
    const char* names[] = {"Text0Star", "Text1Star", "Text2Star", "Text3Star", "TextPerfect"};
    for (int i = 0; i < 5; ++i)
        *slots[i] = &b.Text(content, names[i], texts[i], {0, 820}, {1000, 130}, 100,
                            i >= 3 ? accent : ink);
    view.completedText = &b.Text(content, "CompletedText", "Completed", {0, 820}, {1000, 130}, 100);

    GameObject& row = b.Node(content, "Stars", {0, 590}, {900, 300});
    view.stars = &row;
    view.star1 = Star(b, row, "Star1", {-270, -20}, 230);
    view.star2 = Star(b, row, "Star2", {0, 30}, 270);
    view.star3 = Star(b, row, "Star3", {270, -20}, 230);
    // The star bonus's "+3" sits under the middle star, between the row and the comparison.
    ui::Label& bonus = b.Text(row, "BonusHolder", "+3", {0, -175}, {160, 80}, 60, accent);
    view.bonusHolder = &bonus.gameObject();
}

// --- The next-page block and the Star bonus --------------------------------------------

void BuildNextUnlock(const ResultsBuilder& b, GameObject& content, CompleteToastView& view) {
    GameObject& holder = b.Node(content, "NextUnlockHolder", {0, -230}, {900, 200});
    view.nextUnlockHolder = &holder;
    b.Text(holder, "Caption", "Next book page", {0, 70}, {900, 70}, 46, ink);

    GameObject& bar = b.Node(holder, "Bar", {0, -30}, {640, 56});
    b.Panel(bar, "UI/Tools/hold_bar_back", 18).color = Color{0.35f, 0.28f, 0.36f, 1};
    GameObject& inner = b.Node(bar, "Inner", {0, 0}, {616, 36});
    view.bonusStarsSlider = &Progress(b, inner, "BonusStarsSlider", Color{1, 0.86f, 0.5f, 1});
    view.starsLeft = &Progress(b, inner, "StarsLeft", gold);

    GameObject& mine = b.Node(holder, "MyStarsIcon", {-380, -30}, {90, 90});
    b.Picture(mine, "UI/star_filled");
    // The star total stands under its star, as the page's price stands under the book: printed
    // inside the small star it could not be read.
    view.myStars = &b.Text(holder, "MyStars", "0", {-380, -96}, {160, 50}, 38, ink);
    GameObject& lock = b.Node(holder, "UnlockIcon", {380, -30}, {90, 90});
    b.Picture(lock, "UI/book_enabled");
    view.unlockStars = &b.Text(holder, "UnlockStars", "0", {380, -96}, {160, 50}, 38, ink);

    ui::Label& more =
        b.Text(content, "GetMoreStars", "Get 3 more stars!", {0, -402}, {900, 70}, 50, accent);
    view.getMoreStars = &more.gameObject();
    view.starAdBonusBtn = &Offer(b, content, "StarAdBonusBtn", "UI/Buttons/button_orange_large",
                                 {0, -520}, {560, 166}, "Star bonus", nullptr);
    GameObject& shine = b.Node(view.starAdBonusBtn->gameObject(), "StarClaimAdVFX", {240, 60},
                               {70, 70});
    b.Picture(shine, "UI/star_filled");
    view.starClaimAdVFX = &shine;
    ui::Label& decline = b.Text(content, "ContinueBtn", "No, thanks", {0, -655}, {420, 90}, 48,
                                Color{0.45f, 0.38f, 0.45f, 1});
    decline.raycastTarget = true;
    view.continueBtn = &decline.gameObject().AddComponent<ui::Button>();
    view.continueBtn->targetGraphic = &decline;
}

// --- The pay block, the Cash bonus, Play and Restart -----------------------------------

void BuildRewards(const ResultsBuilder& b, GameObject& content, CompleteToastView& view) {
    GameObject& window = b.Node(content, "RewardsWindow", {0, -210}, {700, 170});
    view.rewardsWindow = &window;
    b.Panel(window, "UI/Panels/panel_small", 60).color = Color{1, 0.92f, 0.78f, 1};
    GameObject& coin = b.Node(window, "Coin", {-200, 0}, {120, 120});
    b.Picture(coin, "UI/coin");
    view.rewardText = &b.Text(window, "RewardText", "", {50, 0}, {340, 120}, 90, ink);
    view.rewardText->alignment = ui::TextAlignment::MiddleLeft;

    // The Cash bonus says what the video gives: its caption over the sum it pays, in ink, as
    // pale digits alone on orange said neither.
    view.adBonusBtn = &Offer(b, content, "AdBonusBtn", "UI/Buttons/button_orange_large",
                             {0, -420}, {560, 166}, "0", &view.adBonusText);
    GameObject& cash = b.Node(view.adBonusBtn->gameObject(), "Coin", {200, -14}, {70, 70});
    b.Picture(cash, "UI/coin");
    auto* sum = view.adBonusText->gameObject().GetComponent<ui::RectTransform>();
    sum->anchoredPosition = {0, -18};
    sum->sizeDelta = {300, 80};
    view.adBonusText->fontSize = 54;
    view.adBonusText->color = ink;
    b.Text(view.adBonusBtn->gameObject(), "Caption", "Watch for cash", {24, 40}, {380, 56}, 38,
           ink);
    // The highlight glows behind the Cash bonus button.
    GameObject& claim = b.Node(content, "ClaimAdVFX", {0, -420}, {620, 210});
    b.Panel(claim, "UI/Frames/frame_selected", 60).color = Color{1, 0.9f, 0.4f, 0.55f};
    claim.SetSiblingIndex(view.adBonusBtn->gameObject().GetSiblingIndex());
    view.claimAdVFX = &claim;

    // Retry is teal, so its pale caption stands out as Play's does on green.
    view.restartBtn = &b.Button(content, "RestartBtn", "UI/Buttons/button_teal_medium",
                                {-230, -620}, {360, 137});
    b.Text(view.restartBtn->gameObject(), "Text", "Retry", {0, 6}, {300, 110}, 56, paper);
    view.playBtn = &b.Button(content, "PlayBtn", "UI/Buttons/button_green_medium", {210, -620},
                             {400, 152});
    b.Text(view.playBtn->gameObject(), "Text", "Play", {0, 6}, {340, 120}, 64, paper);
    GameObject& dot = b.Node(view.playBtn->gameObject(), "Notification", {185, 62}, {64, 64});
    b.Picture(dot, "UI/notification");
    view.notification = &dot;

    // Where the pay flies to the studio's cash counter. The effect has no animator in this
    // scene; the controller then only shows it.
    view.cashFlowVFX = nullptr;
    view.cashRingVFX = nullptr;
    // Sharing has no destination; the scene keeps no share button.
    view.shareBtn = nullptr;
}

// --- The score breakdown ---------------------------------------------------------------

// "See where" sits above the drawing's frame, right of the star bonus's "+3"; the panel it
// opens covers the screen between the top bar and the ad below, and takes every tap.
void BuildBreakdown(const ResultsBuilder& b, GameObject& bg, GameObject& content,
                    CompletitionChecker& checker) {
    auto& view = b.scene.CreateObject("ScoreBreakdown").AddComponent<ScoreBreakdownView>();
    view.checker = &checker;
    view.seeWhereBtn = &b.Button(content, "SeeWhereBtn", "UI/Buttons/button_teal_small",
                                 {230, 400}, {260, 76});
    b.Text(view.seeWhereBtn->gameObject(), "Text", "See where", {0, 3}, {230, 60}, 36, paper);

    GameObject& panel = b.Stretch(bg, "Breakdown");
    auto& shade = panel.AddComponent<ui::Image>();
    shade.color = Color{0.17f, 0.12f, 0.18f, 0.8f};
    view.panel = &panel;
    GameObject& window = b.Node(panel, "Window", {0, 210}, {1040, 1560});
    b.Panel(window, "UI/Panels/panel_large", 90).color = paper;
    b.Text(window, "Title", "Where the points went", {0, 700}, {900, 90}, 64, ink);
    GameObject& frame = b.Node(window, "Frame", {0, 290}, {700, 700});
    b.Picture(frame, "UI/Frames/frame_even").preserveAspect = false;
    GameObject& picture = b.Node(frame, "Picture", {0, 0}, {640, 640});
    view.picture = &picture.AddComponent<ui::Image>();
    view.picture->raycastTarget = false;
    view.picture->preserveAspect = true;

    const std::vector<game::BreakdownLook>& looks = game::BreakdownLooks();
    for (std::size_t i = 0; i < looks.size() && i < view.counts.size(); ++i) {
        const float y = -115 - 80.0f * static_cast<float>(i);
        GameObject& row = b.Node(window, (std::string("Row") + std::to_string(i)).c_str(),
                                 {0, y}, {860, 70});
        GameObject& swatch = b.Node(row, "Swatch", {-390, 0}, {60, 60});
        view.swatches[i] = &swatch.AddComponent<ui::Image>();
        view.swatches[i]->raycastTarget = false;
        ui::Label& name = b.Text(row, "Name", looks[i].name, {-60, 0}, {560, 64}, 42, ink);
        name.alignment = ui::TextAlignment::MiddleLeft;
        view.counts[i] = &b.Text(row, "Count", "0", {320, 0}, {220, 64}, 42, ink);
        view.counts[i]->alignment = ui::TextAlignment::MiddleRight;
    }
    GameObject& total = b.Node(window, "TattooPixels", {0, -435}, {860, 70});
    b.Text(total, "Name", "Tattoo pixels", {-60, 0}, {560, 64}, 42, ink).alignment =
        ui::TextAlignment::MiddleLeft;
    view.tattooPixels = &b.Text(total, "Count", "0", {320, 0}, {220, 64}, 42, ink);
    view.tattooPixels->alignment = ui::TextAlignment::MiddleRight;
    b.Text(window, "Rule", "matched - (wrong ink + outside) / 2, over the tattoo's pixels",
           {0, -500}, {940, 44}, 30, Color{0.45f, 0.38f, 0.45f, 1});
    view.points = &b.Text(window, "Points", "", {0, -545}, {940, 52}, 36, ink);
    view.score = &b.Text(window, "Score", "", {0, -604}, {940, 64}, 44, accent);
    // Clear of the sheet's inner border.
    view.closeBtn = &b.Button(window, "CloseBtn", "UI/Buttons/button_teal_medium", {0, -690},
                              {300, 100});
    b.Text(view.closeBtn->gameObject(), "Text", "Back", {0, 5}, {260, 90}, 52, paper);
    panel.SetActive(false);
}

engine::AudioSource* Sound(const ResultsBuilder& b, GameObject& parent, const char* name,
                           const char* file) {
    GameObject& object = b.scene.CreateObject(name, &parent);
    auto& source = object.AddComponent<engine::AudioSource>();
    // Through the resources, which the splash has read the file into (GameSceneSounds).
    const std::string path = std::string("Resources/Sounds/") + file;
    auto bytes = b.resources ? b.resources->LoadBytes(path) : nullptr;
    if (bytes) {
        std::string name = file;
        name = name.substr(0, name.rfind('.'));
        if (auto clip = engine::AudioClip::FromWav(*bytes, name, path))
            source.clip = std::make_shared<const engine::AudioClip>(std::move(*clip));
    }
    return &source;
}

}  // namespace

void BuildResultsScreen(GameSceneParts& parts) {
    if (!parts.scene || !parts.canvas) return;
    engine::Scene& scene = *parts.scene;
    ResultsBuilder b{scene, scene.engine().Find<engine::Resources>()};

    // bg: the screen's root, open while the result shows.
    GameObject& bg = b.Stretch(*parts.canvas, "CompleteToast");
    auto& view = bg.AddComponent<CompleteToastView>();
    view.bg = &bg;
    view.canvasGroup = &bg.AddComponent<ui::CanvasGroup>();
    auto& transitions = bg.AddComponent<VantorLibrary::ViewTransitionEvents>();
    view.viewTransitionEvents = &transitions;
    // The screen fades in, and fades out within the outro's delay, so it is gone from sight
    // before it switches off. A fade still running from a close is dropped by the next open.
    ui::CanvasGroup* group = view.canvasGroup;
    transitions.intro.push_back([&bg, group] {
        for (engine::Tween* tween : bg.GetComponents<engine::Tween>()) tween->Kill();
        group->alpha = 0;
        engine::Tween::Value(bg, 0, 1, 0.2f, [group](float a) { group->alpha = a; });
    });
    transitions.outro.push_back([&bg, group] {
        for (engine::Tween* tween : bg.GetComponents<engine::Tween>()) tween->Kill();
        engine::Tween::To(
            bg, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0, 0.4f);
    });

    GameObject& tintHolder = b.Stretch(bg, "BlueBgHolder");
    view.blueBgHolder = &tintHolder;
    // The tint and the dimming stop under the home overlay's top row, which stays up and live
    // over the results: its cash total counts the pay.
    GameObject& tint = b.Stretch(tintHolder, "BlueBg");
    tint.GetComponent<ui::RectTransform>()->SetOffsetMax({0, -240});
    view.blueBg = &tint.AddComponent<ui::Image>();
    GameObject& backdrop = b.Stretch(bg, "Bg1");
    backdrop.GetComponent<ui::RectTransform>()->SetOffsetMax({0, -240});
    backdrop.AddComponent<ui::Image>().color = Color{0.17f, 0.12f, 0.18f, 0.62f};
    view.bg1 = &backdrop;

    // The window and the content are two holders. The medium-rectangle variant places the
    // window holder at 415 units above its anchor and shrinks both to 0.7; the anchor sits 245
    // units below the screen's centre, so the window rises 170 units and clears the ad below.
    // The content's pivot sits where the same shrink lifts the content by those 170 units, so
    // the two stay together: 0.3 x (410 + 1616 x pivot) + 852.6 = 1218 + 170.
    GameObject& toastBG = b.Node(bg, "ToastBGHolder", {0, 245}, {1125, 2436});
    auto& toastRect = *toastBG.GetComponent<ui::RectTransform>();
    toastRect.anchorMin = toastRect.anchorMax = {0.5f, (1218 - 245) / 2436.0f};
    GameObject& content = b.Stretch(bg, "Content");
    content.GetComponent<ui::RectTransform>()->pivot = {0.5f, 0.8507f};

    BuildWindow(b, toastBG, content, view);
    BuildTimeLapse(b, view);
    BuildRating(b, content, view);
    BuildNextUnlock(b, content, view);
    BuildRewards(b, content, view);
    view.moneyCount = Sound(b, bg, "MoneyCount", "money_count.wav");
    view.sfxStarReveal = Sound(b, bg, "StarReveal", "star_reveal.wav");
    view.sfxPerfectReveal = Sound(b, bg, "PerfectReveal", "star_perfect.wav");

    // The drawing shows on the results screen as the canvas's committed layer.
    if (parts.drawable && parts.drawable->layer1)
        view.drawImg->sprite = std::make_shared<engine::Sprite>(
            engine::Sprite::FromTexture(parts.drawable->layer1));

    // The controller lives on an object of its own that stays active, so that its routines
    // can run while the screen itself is still closed.
    auto& controller =
        scene.CreateObject("CompleteToastController").AddComponent<CompleteToastController>();
    controller.completeToastView = &view;
    controller.completeToast = content.GetComponent<ui::RectTransform>();
    controller.toastBGHolder = toastBG.GetComponent<ui::RectTransform>();
    // TODO: settingsBGHolder is the settings button's holder, set with the settings screen.

    auto& checker = scene.CreateObject("CompletitionChecker").AddComponent<CompletitionChecker>();
    ui::Label& percentage = b.Text(content, "Percentage", "", {0, 420}, {300, 70}, 44, ink);
    percentage.gameObject().SetActive(false);
    checker.percentage = &percentage;
    controller.completitionChecker = &checker;
    BuildBreakdown(b, bg, content, checker);

    // The live reaction belongs to the drawing: it sits on the drawing screen, so it starts
    // afresh each time a drawing opens and stops, its check in flight included, when the
    // drawing screen closes.
    GameObject* drawing = parts.drawView ? parts.drawView->bg : nullptr;
    scene.CreateObject("ScreenCapture", drawing).AddComponent<ScreenCapture>();

    bg.SetActive(false);
    parts.completeToastView = &view;
    parts.completeToastController = &controller;
    parts.completitionChecker = &checker;
    if (parts.hub) {
        parts.hub->completeToastController = &controller;
        parts.hub->completitionChecker = &checker;
    }
}
