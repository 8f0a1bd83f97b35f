#include "game/scenes/DrawingScreen.h"

// Sections: pictures and sounds; the builder's shapes; top bar; tool tray; panels; tutorials;
// prompt; the screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameManager.h"
#include "game/drawing/InkSymbolMarks.h"
#include "game/drawing/InkSymbols.h"
#include "game/drawing/InkSymbolsOverlay.h"
#include "game/drawing/BrushSettingView.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/DrawingSettings.h"
#include "game/drawing/FinishView.h"
#include "game/drawing/PointerListener.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/scenes/OverlayColours.h"
#include "game/studio/CharacterManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

using overlay::ButtonInk;
using overlay::Ink;
using overlay::Shade;
const Color Cream{0.98f, 0.95f, 0.88f, 1};

// The skin band of the studio camera: 37 % to 85 % of the screen's height, from the top.
constexpr float TopBarHeight = 366;
constexpr float SkinBandHeight = 1169;
// The tray holds the tool row and the open panel; its panels sit on the tool row.
constexpr float TrayHeight = 720;
constexpr float ToolRowHeight = 300;
constexpr Vec2 BrushPanelSize{1085, 390};
constexpr float PanelBottom = 310;
// The lessons' words sit on the strip of bare skin under both lesson tattoos, just above the
// skin band's bottom (901 units up); the tools under it are free then, and so is the panel,
// which the banner strip may lift to 880. The fill lesson's ring is at the patch's centre,
// 1486 units up. The skin keeps its place when the banner lifts the tools, so the words are placed from the
// top of the 2436 units.
constexpr float LessonPillY = 965;
constexpr float ReferenceHeight = 2436;
constexpr float LessonRingY = 1486;

// --- Pictures and sounds ------------------------------------------------------------------

// The "off" look of a tool icon: the same picture greyed and faded.
std::shared_ptr<engine::Sprite> Dimmed(const std::shared_ptr<engine::Sprite>& on) {
    if (!on || !on->texture) return on;
    auto texture = std::make_shared<engine::Texture>(on->texture->width(), on->texture->height());
    std::vector<engine::Color32> pixels = on->texture->GetPixels32();
    for (engine::Color32& p : pixels) {
        auto grey = static_cast<uint8_t>((p.r * 3 + p.g * 6 + p.b) / 10);
        p = {grey, grey, grey, static_cast<uint8_t>(p.a * 45 / 100)};
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    texture->SetName(on->texture->name() + "_off");
    auto sprite = std::make_shared<engine::Sprite>(*on);
    sprite->texture = std::move(texture);
    sprite->name = on->name + "_off";
    return sprite;
}

std::shared_ptr<const engine::AudioClip> Sound(engine::Resources* resources, const char* name) {
    if (!resources) return nullptr;
    std::string path = std::string("Resources/Sounds/") + name + ".wav";
    auto bytes = resources->LoadBytes(path);
    if (!bytes) return nullptr;
    auto clip = engine::AudioClip::FromWav(*bytes, name, path);
    return clip ? std::make_shared<const engine::AudioClip>(std::move(*clip)) : nullptr;
}

// A looping swell of the object's scale: the done button's pulse and the hand hint's tap.
std::shared_ptr<const engine::AnimatorController> Pulse(const char* name, float length,
                                                         float peak) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    clip->AddCurve("", engine::AnimatedProperty::Scale,
                   {{0, 1}, {length / 2, peak}, {length, 1}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    controller->AddLayer("Base").AddState(name, clip);
    return controller;
}

// The emoji pops in on "Animate" and waits, at rest, after "Reset".
std::shared_ptr<const engine::AnimatorController> EmojiPop() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "EmojiPop";
    clip->length = 0.4f;
    clip->AddCurve("", engine::AnimatedProperty::Scale,
                   {{0, 0.2f}, {0.2f, 1.25f}, {0.4f, 1}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Emoji";
    engine::AnimatorLayer& layer = controller->AddLayer("Base");
    layer.AddState("Idle", nullptr);
    layer.AddState("Pop", clip);
    using Trigger = engine::AnimatorCondition;
    layer.AddTransition(engine::AnimatorController::AnyState, "Pop",
                        {Trigger{Trigger::Mode::Trigger, "Animate"}});
    layer.AddTransition(engine::AnimatorController::AnyState, "Idle",
                        {Trigger{Trigger::Mode::Trigger, "Reset"}});
    return controller;
}

// --- The builder's shapes -----------------------------------------------------------------

struct Builder {
    engine::Scene& scene;
    engine::Resources* resources;
    // The colour buttons' symbols drawn ahead, by ink.
    std::vector<std::shared_ptr<engine::Sprite>> inkSymbols;

    std::shared_ptr<engine::Sprite> Picture(const char* path) const {
        return resources && *path ? resources->LoadSprite(path) : nullptr;
    }

    // An object whose rectangle is pinned at `anchor` of its parent's, around `pivot`.
    GameObject& Place(const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                      Vec2 size, Vec2 pivot = {0.5f, 0.5f}) const {
        GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object;
    }

    // Spans the parent, inset on every side.
    GameObject& Fill(const char* name, GameObject& parent, float inset = 0) const {
        GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.StretchToParent();
        rect.SetOffsetMin({inset, inset});
        rect.SetOffsetMax({-inset, -inset});
        return object;
    }

    engine::ui::Image& Picture(GameObject& object, const char* path, bool hits = false) const {
        auto& image = object.AddComponent<engine::ui::Image>();
        image.sprite = Picture(path);
        image.preserveAspect = true;
        image.raycastTarget = hits;
        return image;
    }

    engine::ui::Image& Plate(GameObject& object, Color color, bool hits = false) const {
        auto& image = object.AddComponent<engine::ui::Image>();
        image.sprite = Picture("UI/Buttons/button_grey_small");
        image.type = engine::ui::ImageType::Sliced;
        image.border = {60, 60, 60, 60};
        image.color = color;
        image.raycastTarget = hits;
        return image;
    }

    engine::ui::Label& Text(GameObject& parent, const std::string& text, float fontSize,
                            Color color = Ink) const {
        auto& label = Fill("Text", parent).AddComponent<engine::ui::Label>();
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = engine::ui::TextAlignment::MiddleCenter;
        label.wrap = true;
        label.color = color;
        label.raycastTarget = false;
        return label;
    }

    // A round button with an icon on it; the icon takes no presses of its own.
    engine::ui::Button& RoundButton(const char* name, GameObject& parent, Vec2 anchor,
                                    Vec2 position, float size, Color tint,
                                    const char* icon) const {
        GameObject& object = Place(name, parent, anchor, position, {size, size});
        auto& back = Picture(object, "UI/Buttons/button_round", true);
        back.color = tint;
        Picture(Fill("Icon", object, size * 0.2f), icon);
        return object.AddComponent<engine::ui::Button>();
    }

    // A tool of the tray: a round slot with the button on it, whose own picture is the icon
    // that shows whether its panel is open.
    engine::ui::Button& ToolButton(const char* name, GameObject& tray, float x,
                                   const std::shared_ptr<engine::Sprite>& icon) const {
        GameObject& slot = Place((std::string(name) + "Slot").c_str(), tray, {0, 0},
                                 {x, ToolRowHeight / 2}, {190, 190});
        Picture(slot, "UI/Buttons/button_round").color = Cream;
        GameObject& object = Fill(name, slot, 28);
        auto& image = object.AddComponent<engine::ui::Image>();
        image.sprite = icon;
        image.preserveAspect = true;
        return object.AddComponent<engine::ui::Button>();
    }

    // One panel item: the button with its picture, and the selection ring over it.
    ButtonData Item(const char* name, GameObject& panel, Vec2 position, float size,
                    const char* icon) const {
        GameObject& object = Place(name, panel, {0.5f, 0}, position, {size, size});
        ButtonData item;
        item.icon = &Picture(object, icon, true);
        item.btn = &object.AddComponent<engine::ui::Button>();
        GameObject& ring = Place("Selection", object, {0.5f, 0.5f}, {0, 0},
                                 {size * 1.3f, size * 1.3f});
        item.selection = &Picture(ring, "UI/Tools/selection_ring");
        ring.SetActive(false);
        return item;
    }
};

// --- Top bar ------------------------------------------------------------------------------

void BuildTopBar(const Builder& b, GameObject& root, DrawView& view,
                 DrawViewController& controller) {
    GameObject& bar = b.Place("TopBar", root, {0.5f, 1}, {0, 0}, {1125, TopBarHeight},
                              {0.5f, 1});
    auto& barRect = *bar.GetComponent<RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.sizeDelta = {0, TopBarHeight};
    // No shade of its own: the body part above the skin is behind the bar, and the buttons
    // carry their outlines.

    // The customer's portrait sits at the left edge just below the home overlay's cash
    // counter, which keeps the top-left corner on every screen; the right edge holds the
    // settings and hint buttons the same way.
    GameObject& frame = b.Place("IconFrame", bar, {0, 1}, {140, -370}, {220, 220});
    b.Picture(frame, "UI/Buttons/button_round").color = Cream;
    view.charIcon = &b.Picture(b.Fill("CharIcon", frame, 14), "Characters/mia/icon");
    // The emoji hangs at the portrait's lower right; the controller places it anew each level.
    GameObject& emoji = b.Place("Emoji", frame, {0, 1}, {147, -256}, {150, 150});
    view.emoji = &b.Picture(emoji, "UI/Emoji/like_1");
    view.emojiAnimator = &emoji.AddComponent<engine::Animator>();
    view.emojiAnimator->SetController(EmojiPop());
    emoji.SetActive(false);

    // Reset keeps the round button's own colour: an orange tint over its teal turned olive
    // and read as a disabled button.
    // Both sit in the row under the home overlay's totals, off the skin below; 66 units over
    // the bar's bottom is where the controller puts the done button back after a reset.
    view.resetBtn = &b.RoundButton("Reset", bar, {0.5f, 0}, {-80, 66}, 110, Color::White(),
                                   "UI/Tools/reset");
    view.done = &b.RoundButton("Done", bar, {0.5f, 0}, {143, 66}, 120,
                               Color(0.35f, 0.85f, 0.4f, 1), "UI/check");
    view.doneAnimator = &view.done->gameObject().AddComponent<engine::Animator>();
    view.doneAnimator->SetController(Pulse("DonePulse", 0.8f, 1.15f));
    view.doneAnimator->SetEnabled(false);

    GameObject& ref = b.Place("RefFrame", bar, {1, 1}, {-135, -250}, {220, 220});
    b.Plate(ref, Cream);
    view.refImg = &b.Picture(b.Fill("RefImg", ref, 14), "");
    controller.originalImg = view.refImg;
}

// --- Tool tray ------------------------------------------------------------------------------

struct ToolIcons {
    std::shared_ptr<engine::Sprite> width, color, type, vibration;
};

void BuildTray(const Builder& b, GameObject& tray, DrawView& view,
               DrawViewController& controller) {
    GameObject& back = b.Place("TrayBack", tray, {0.5f, 0}, {0, 0}, {1125, ToolRowHeight},
                               {0.5f, 0});
    b.Picture(back, "UI/Panels/tool_bar").preserveAspect = false;

    controller.brushSizeOn = b.Picture("UI/Tools/width_medium");
    controller.brushColorOn = b.Picture("UI/Tools/palette");
    controller.brushTypeOn = b.Picture("UI/Tools/eraser");
    // The vibration toggle wears the settings screen's vibration icon, which says what it
    // switches; the gun's picture read as a tool.
    controller.brushOn = b.Picture("UI/Settings/vibration");
    controller.brushSizeOff = Dimmed(controller.brushSizeOn);
    controller.brushColorOff = Dimmed(controller.brushColorOn);
    controller.brushTypeOff = Dimmed(controller.brushTypeOn);
    controller.brushOff = Dimmed(controller.brushOn);

    view.brushWidth = &b.ToolButton("BrushWidth", tray, 135, controller.brushSizeOn);
    view.brushColor = &b.ToolButton("BrushColor", tray, 340, controller.brushColorOff);
    view.brushType = &b.ToolButton("BrushType", tray, 545, controller.brushTypeOff);
    // Over the eraser until a rewarded video unlocks it for the level.
    GameObject& eraserSlot = *view.brushType->gameObject().parent();
    GameObject& watch = b.Fill("WatchAdForErase", eraserSlot);
    b.Picture(watch, "UI/Buttons/button_round", true).color = Cream;
    b.Picture(b.Fill("Icon", watch, 28), "UI/Tools/eraser").color = Color(1, 1, 1, 0.55f);
    b.Picture(b.Place("VideoBadge", watch, {1, 1}, {-20, -20}, {80, 80}), "UI/video_badge");
    view.watchAdForErase = &watch.AddComponent<engine::ui::Button>();

    // Present on the screen for the scene to use; the game attaches nothing to it.
    view.store = &b.ToolButton("Store", tray, 780, b.Picture("UI/coin"));
    view.store->gameObject().parent()->SetActive(false);
    view.brushOn = &b.ToolButton("BrushOn", tray, 990, controller.brushOn);
}

// --- Panels ---------------------------------------------------------------------------------

BrushSettingView& Panel(const Builder& b, GameObject& tray, const char* name) {
    GameObject& panel = b.Place(name, tray, {0.5f, 0}, {0, PanelBottom}, BrushPanelSize, {0.5f, 0});
    b.Plate(panel, Shade, true);
    auto& view = panel.AddComponent<BrushSettingView>();
    view.bg = &panel;
    panel.SetActive(false);
    return view;
}

void BuildPanels(const Builder& b, GameObject& tray, DrawViewController& controller) {
    BrushSettingView& widths = Panel(b, tray, "WidthPanel");
    const char* widthIcons[] = {"UI/Tools/width_small", "UI/Tools/width_medium",
                                "UI/Tools/width_large"};
    for (int i = 0; i < 3; ++i)
        widths.btns.push_back(b.Item("Width", *widths.bg, {(i - 1) * 300.0f, 195}, 200,
                                     widthIcons[i]));
    controller.brushWidthView = &widths;

    BrushSettingView& colours = Panel(b, tray, "ColorPanel");
    auto& marks = colours.bg->AddComponent<InkSymbolMarks>();
    for (int i = 0; i < 12; ++i) {
        float x = (i % 6 - 2.5f) * 172;
        // The lower row high enough that its captions stay on the panel.
        float y = i < 6 ? 310.0f : 138.0f;
        ButtonData item = b.Item("Swatch", *colours.bg, {x, y - 10}, 112, "UI/Tools/swatch");
        item.icon->color = Color::From32(DrawViewController::palette[i].colour);
        GameObject& symbol = b.Fill("Symbol", item.btn->gameObject(), 26);
        auto& mark = symbol.AddComponent<engine::ui::Image>();
        auto ahead = static_cast<size_t>(i);
        mark.sprite = ahead < b.inkSymbols.size() && b.inkSymbols[ahead] ? b.inkSymbols[ahead]
                                                                         : InkSymbolSprite(i);
        mark.raycastTarget = false;
        marks.marks.push_back(&symbol);
        GameObject& caption =
            b.Place("Label", item.btn->gameObject(), {0.5f, 0}, {0, -26}, {160, 40});
        b.Text(caption, DrawViewController::palette[i].label, 30);
        colours.btns.push_back(item);
    }
    controller.brushColorView = &colours;

    // Line styles; only the keyboard shortcuts open them.
    BrushSettingView& types = Panel(b, tray, "TypePanel");
    const char* styles[] = {"LINE", "DASH", "DOT"};
    for (int i = 0; i < 3; ++i) {
        ButtonData item = b.Item("Type", *types.bg, {(i - 1) * 300.0f, 195}, 200,
                                 "UI/Buttons/button_round");
        b.Text(item.btn->gameObject(), styles[i], 44, ButtonInk);
        types.btns.push_back(item);
    }
    controller.brushTypeView = &types;
}

// --- Tutorials ------------------------------------------------------------------------------

// A lesson's words on a dark pill. By default it sits on the skin under the lesson's tattoo,
// where it covers neither the tattoo nor a tool.
GameObject& Instruction(const Builder& b, GameObject& parent, const char* name,
                        const std::string& text, Vec2 anchor = {0.5f, 1},
                        Vec2 position = {0, LessonPillY - ReferenceHeight}) {
    GameObject& pill = b.Place(name, parent, anchor, position, {980, 116});
    b.Plate(pill, Shade);
    b.Text(pill, text, 46);
    pill.SetActive(false);
    return pill;
}

// The tutorials' copy of a width item, drawn over the dimming overlay at the item's place,
// with the words that say what to do above it.
GameObject& Highlight(const Builder& b, GameObject& root, const char* name, float x,
                      const char* icon, engine::ui::Button*& button, const char* buttonName,
                      const char* words) {
    GameObject& highlight =
        b.Place(name, root, {0.5f, 0}, {x, PanelBottom + BrushPanelSize.y / 2}, {280, 280});
    b.Picture(highlight, "UI/Tools/selection_ring").color = Color(1, 0.85f, 0.2f, 1);
    GameObject& copy = b.Place(buttonName, highlight, {0.5f, 0.5f}, {0, 0}, {200, 200});
    b.Picture(copy, icon, true);
    button = &copy.AddComponent<engine::ui::Button>();
    // Centred on the screen above the ring, so the ring and the tools stay in sight.
    Instruction(b, highlight, "Words", words, {0.5f, 1}, {-x, 120}).SetActive(true);
    highlight.SetActive(false);
    return highlight;
}

void BuildTutorials(const Builder& b, GameSceneParts& parts, GameObject& root, DrawView& view) {
    view.drawOB = &Instruction(b, root, "DrawOB", "Tap the skin, then trace the lines");
    view.fillHandOB = &Instruction(b, root, "FillHandOB", "Hold the ring until the heart is full");
    // The fingertip on the ring at the patch's centre.
    GameObject& hand = b.Place("Hand", *view.fillHandOB, {0.5f, 0.5f},
                               {40, LessonRingY - LessonPillY - 140}, {240, 250});
    b.Picture(hand, "UI/hand_hint");
    hand.AddComponent<engine::Animator>().SetController(Pulse("Tap", 0.9f, 0.88f));
    // In the pill's place, on a plate of its own that hides the first words.
    view.fillRetryOB = &Instruction(b, *view.fillHandOB, "TooSoon",
                                    "Too soon! Hold until the heart is full", {0.5f, 0.5f},
                                    {0, 0});
    view.fillRetryOB->GetComponent<engine::ui::Image>()->color = Color(0.08f, 0.06f, 0.1f, 1);

    // Where the fill lesson pins the gun: a ring at the patch's centre, on the skin itself.
    if (parts.drawable) {
        GameObject& fill = b.scene.CreateObject("FillOB", &parts.drawable->gameObject());
        auto& ring = fill.AddComponent<engine::SpriteRenderer>();
        ring.sprite = b.Picture("UI/Tools/selection_ring");
        ring.sortingOrder = (parts.outline ? parts.outline->sortingOrder : 0) + 10;
        view.fillOB = &fill;
        view.fillOBImage = &ring;
        fill.SetActive(false);
    }

    for (GameObject** overlay : {&view.obOverlayBG, &view.obOverlayBG2}) {
        GameObject& dim = b.Fill(overlay == &view.obOverlayBG ? "OBOverlayBG" : "OBOverlayBG2",
                                 root);
        auto& image = dim.AddComponent<engine::ui::Image>();
        image.color = Color(0, 0, 0, 0.6f);
        dim.SetActive(false);
        *overlay = &dim;
    }
    view.ob1ButtonHighlight = &Highlight(b, root, "OB1ButtonHighlight", 0,
                                         "UI/Tools/width_medium", view.obMediumSize,
                                         "OBMediumSize", "Tap the medium needle");
    view.ob2ButtonHighlight = &Highlight(b, root, "OB2ButtonHighlight", 300,
                                         "UI/Tools/width_large", view.obFillSize,
                                         "OBFillSize", "Tap the big needle to fill");
}

// --- Prompt ---------------------------------------------------------------------------------

FinishView& BuildPrompt(const Builder& b, GameSceneParts& parts) {
    GameObject& root = b.Fill("FinishView", *parts.canvas);
    auto& backdrop = root.AddComponent<engine::ui::Image>();
    backdrop.color = Color(0, 0, 0, 0.55f);
    auto& prompt = root.AddComponent<FinishView>();
    prompt.bg = &root;

    GameObject& panel = b.Place("Panel", root, {0.5f, 0.5f}, {0, 0}, {820, 520});
    b.Plate(panel, Cream, true);
    GameObject& title = b.Place("Title", panel, {0.5f, 1}, {0, -150}, {760, 160});
    prompt.titleText = &b.Text(title, "FINISH?", 110, ButtonInk);

    auto answer = [&](const char* name, float x, const char* shape, const char* text) {
        GameObject& object = b.Place(name, panel, {0.5f, 0}, {x, 130}, {320, 140});
        b.Picture(object, shape, true).preserveAspect = false;
        b.Text(object, text, 64, ButtonInk);
        return &object.AddComponent<engine::ui::Button>();
    };
    prompt.noBtn = answer("No", -190, "UI/Buttons/button_red_medium", "NO");
    prompt.yesBtn = answer("Yes", 190, "UI/Buttons/button_green_medium", "YES");

    prompt.backAudio = &prompt.noBtn->gameObject().AddComponent<engine::AudioSource>();
    prompt.backAudio->clip = Sound(b.resources, "ui_no");
    prompt.forwardAudio = &prompt.yesBtn->gameObject().AddComponent<engine::AudioSource>();
    prompt.forwardAudio->clip = Sound(b.resources, "ui_yes");

    auto& transitions = root.AddComponent<VantorLibrary::ViewTransitionEvents>();
    transitions.disableOutroDelay = 0.15f;
    transitions.intro.push_back([&panel] {
        panel.transform.localScale = {0.8f, 0.8f, 1};
        engine::Tween::Scale(panel, engine::Vec3::One(), 0.18f, engine::Ease::OutBack);
    });
    transitions.outro.push_back(
        [&panel] { engine::Tween::Scale(panel, {0.85f, 0.85f, 1}, 0.12f); });
    prompt.viewTransitionEvents = &transitions;
    root.SetActive(false);
    return prompt;
}

}  // namespace

// --- The screen -----------------------------------------------------------------------------

std::shared_ptr<engine::Sprite> InkSymbolSprite(int i) {
    constexpr int side = 96;
    auto texture = std::make_shared<engine::Texture>(side, side);
    texture->SetPixels32(InkSymbols::SymbolPicture(i, side, InkSymbols::MarkColour(i)));
    texture->Apply();
    texture->SetName("ink_symbol_" + std::to_string(i));
    return std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(std::move(texture)));
}

void BuildDrawingScreen(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    if (!parts.canvas) return;
    Builder b{scene, scene.engine().Find<engine::Resources>(), parts.inkSymbolSprites};

    auto& controller =
        scene.CreateObject("DrawViewController").AddComponent<DrawViewController>();
    controller.gameObject().AddComponent<Penwork::DrawingSettings>();
    GameObject& root = b.Fill("DrawingScreen", *parts.canvas);
    root.AddComponent<engine::ui::CanvasGroup>();
    auto& view = root.AddComponent<DrawView>();
    view.bg = &root;

    // Pressing the skin closes the colour panel; the canvas reads the finger on its own.
    GameObject& cancel = b.Place("CancelBtn", root, {0.5f, 1}, {0, -TopBarHeight},
                                 {1125, SkinBandHeight}, {0.5f, 1});
    auto& cancelRect = *cancel.GetComponent<RectTransform>();
    cancelRect.anchorMin = {0, 1};
    cancelRect.anchorMax = {1, 1};
    cancelRect.sizeDelta = {0, SkinBandHeight};
    cancel.AddComponent<engine::ui::Image>().color = Color::Clear();
    view.cancelBtn = &cancel.AddComponent<PointerListener>();
    view.cancelBtn->transition = engine::ui::Transition::None;

    BuildTopBar(b, root, view, controller);
    GameObject& tray = b.Place("Tray", root, {0.5f, 0}, {0, 0}, {1125, TrayHeight}, {0.5f, 0});
    BuildTray(b, tray, view, controller);
    BuildPanels(b, tray, controller);

    GameObject& hand = b.Place("HandAnim", root, {0.5f, 1},
                               {80, -TopBarHeight - SkinBandHeight / 2}, {240, 250});
    b.Picture(hand, "UI/hand_hint");
    hand.AddComponent<engine::Animator>().SetController(Pulse("Tap", 0.9f, 0.88f));
    hand.SetActive(false);
    view.handAnim = &hand;

    // The lessons dim the whole screen, the home overlay's buttons included, so they hang
    // under a root of their own that the scene raises over the home overlay.
    GameObject& lessons = b.Fill("DrawingLessons", *parts.canvas);
    view.lessons = &lessons;
    BuildTutorials(b, parts, lessons, view);

    view.obButtons = {view.brushWidth, view.brushColor, view.brushType, view.watchAdForErase,
                      view.brushOn, view.done, view.resetBtn};
    for (BrushSettingView* panel : {controller.brushWidthView, controller.brushColorView})
        for (const ButtonData& item : panel->btns) view.obButtons.push_back(item.btn);
    view.ob2Buttons = view.obButtons;
    // Left-handed play swaps the tools' sides: the slots along the tray and the top bar's
    // reset and done buttons.
    for (engine::ui::Button* tool : {view.brushWidth, view.brushColor, view.brushType,
                                     view.store, view.brushOn})
        view.handedControls.push_back(tool->gameObject().parent()->GetComponent<RectTransform>());
    for (engine::ui::Button* button : {view.resetBtn, view.done})
        view.handedControls.push_back(button->gameObject().GetComponent<RectTransform>());

    // The canvas and its world pieces, from the skin canvas.
    if (parts.drawable) {
        view.drawable = &parts.drawable->gameObject();
        controller.drawImg = parts.drawable->gameObject().GetComponent<engine::SpriteRenderer>();
        auto& cap = scene.CreateObject("ScreenCap", &parts.drawable->gameObject());
        view.screenCap = &cap.AddComponent<engine::SpriteRenderer>();
        if (parts.outline) cap.transform.localScale = parts.outline->transform().localScale;
        cap.SetActive(false);
    }
    view.brush = parts.gunBrush;
    view.outline = parts.outline;
    // The ink symbols' pattern lies on the outline, patterned from the tattoo the reference
    // card shows.
    if (parts.outline) {
        auto& symbols = scene.CreateObject("InkSymbols", &parts.outline->gameObject())
                            .AddComponent<InkSymbolsOverlay>();
        symbols.follow = parts.outline;
        symbols.tattooImage = view.refImg;
        symbols.opacity = 0.55f;
    }
    if (parts.outline) controller.outlineSortingBase = parts.outline->sortingOrder - 3;
    controller.maskImg = parts.maskLayer;

    controller.drawView = &view;
    controller.finishView = &BuildPrompt(b, parts);
    controller.characterManager = parts.characterManager;
    controller.sdkInitializer = parts.sdkInitializer;
    controller.audioManager = parts.audioManager;
    root.SetActive(false);

    parts.drawViewController = &controller;
    parts.drawView = &view;
    parts.finishView = controller.finishView;
    if (parts.hub) parts.hub->drawViewController = &controller;
}
