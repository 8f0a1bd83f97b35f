/*
 * Pop-ups are put together here from the outside in: Root hangs a full-screen object under the
 * canvas, and Backdrop, Window and the buttons are then added beneath it. Node and Stretch supply
 * the rectangles for the larger pieces, and Art loads their sprites at once. The builder holds
 * only the scene and its resources, so both must outlive it. HomeGroup stands apart: it builds no
 * pop-up part but finds the group on the home overlay.
 */
#include "game/scenes/PopupBuilder.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameSceneParts.h"
#include "game/studio/MainOverlayView.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

// The scene is dereferenced here, so it must be set in parts before a builder is made. Resources
// may be absent, in which case Art returns null and the pieces are built without sprites.
PopupBuilder::PopupBuilder(GameSceneParts& parts)
    : scene(*parts.scene), resources(parts.scene->engine().Find<engine::Resources>()) {}

std::shared_ptr<engine::Sprite> PopupBuilder::Art(const char* path) const {
    return resources ? resources->LoadSprite(path) : nullptr;
}

GameObject& PopupBuilder::Node(GameObject& parent, const char* name, Vec2 position,
                               Vec2 size) const {
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<ui::RectTransform>();
    // Anchors and pivot stay at the component's defaults. The layout relies on these being the
    // centre, as when Window passes {0, 0} to sit in the middle of its parent.
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

GameObject& PopupBuilder::Stretch(GameObject& parent, const char* name) const {
    GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<ui::RectTransform>().StretchToParent();
    return object;
}

ui::Image& PopupBuilder::Picture(GameObject& object, const char* path) const {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = Art(path);
    // Decoration must not take taps: the ribbon and the video badge lie over pieces that handle
    // them.
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

ui::Label& PopupBuilder::Text(GameObject& parent, const char* name, const std::string& text,
                              Vec2 position, Vec2 size, float fontSize, engine::Color color) const {
    auto& label = Node(parent, name, position, size).AddComponent<ui::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = ui::TextAlignment::MiddleCenter;
    // Text stays on one line, so the caller has to pick a font size that fits the width.
    label.wrap = false;
    label.raycastTarget = false;
    return label;
}

ui::Button& PopupBuilder::Button(GameObject& parent, const char* name, const char* art,
                                 Vec2 position, Vec2 size) const {
    GameObject& object = Node(parent, name, position, size);
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = Art(art);
    auto& button = object.AddComponent<ui::Button>();
    // Names the picture that shows the button's state changes. Captions and badges are separate
    // child objects and are not part of it.
    button.targetGraphic = &image;
    return button;
}

GameObject& PopupBuilder::Root(GameSceneParts& parts, const char* name) const {
    // Pass the same parts the builder was made from: the object is created in the stored scene but
    // parented to the canvas given here.
    GameObject& root = scene.CreateObject(name, parts.canvas);
    root.AddComponent<ui::RectTransform>().StretchToParent();
    return root;
}

GameObject& PopupBuilder::Backdrop(GameObject& parent, const char* name) const {
    // Create this before a Window that shares its parent, since later siblings draw on top and
    // would otherwise be dimmed and blocked.
    GameObject& bg = Stretch(parent, name);
    auto& dim = bg.AddComponent<ui::Image>();
    dim.color = engine::Color(0.06f, 0.03f, 0.09f, 0.8f);
    dim.raycastTarget = true;
    return bg;
}

GameObject& PopupBuilder::Window(GameObject& parent, const char* name, Vec2 size,
                                 const std::string& title, ui::Label** titleLabel) const {
    GameObject& window = Node(parent, name, {0, 0}, size);
    auto& panel = window.AddComponent<ui::Image>();
    panel.sprite = Art("UI/Panels/panel_large");
    panel.type = ui::ImageType::Sliced;
    panel.border = {70, 70, 70, 70};
    // The window itself takes the taps that miss its buttons.
    panel.raycastTarget = true;
    // The ribbon's centre lies 10 units below the window's top edge. For a window 1400 high that
    // is y = 690, so the 240-high ribbon rises 110 above the edge and hangs 130 below it.
    GameObject& ribbon = Node(window, "Ribbon", {0, size.y / 2 - 10}, {960, 240});
    Picture(ribbon, "UI/Panels/ribbon");
    // Long titles take a smaller size so they stay inside the ribbon.
    const float titleSize = title.size() > 11 ? 80.0f : 92.0f;
    ui::Label& label = Text(ribbon, "Title", title, {0, 12}, {720, 150}, titleSize, paper);
    // The font size was chosen from the first title's length in bytes; changing the text through
    // this pointer later does not choose it again.
    if (titleLabel) *titleLabel = &label;
    return window;
}

ui::Button& PopupBuilder::ActionButton(GameObject& parent, const char* name, const char* art,
                                       Vec2 position, Vec2 size, const std::string& caption,
                                       bool video) const {
    ui::Button& button = Button(parent, name, art, position, size);
    // With a badge the caption moves 20 units left, away from the badge's corner.
    Text(button.gameObject(), "Text", caption, {video ? -20.0f : 0.0f, 8},
         {size.x - 160, size.y - 40}, 72, paper);
    // On a 700 x 200 button the badge is centred at {320, 80}, so it sticks out 25 units on the
    // right and 35 at the top.
    if (video)
        Picture(Node(button.gameObject(), "Video", {size.x / 2 - 30, size.y / 2 - 20}, {110, 110}),
                "UI/video_badge");
    return button;
}

ui::Button& PopupBuilder::DeclineButton(GameObject& parent, const char* name, Vec2 position,
                                        const std::string& caption) const {
    // The button is created active; any delay before it appears is up to the pop-up that uses it.
    ui::Button& button =
        Button(parent, name, "UI/Buttons/button_grey_medium", position, {440, 130});
    Text(button.gameObject(), "Text", caption, {0, 6}, {380, 100}, 50, paper);
    return button;
}

// Returns null while the home overlay or its root is not set, so callers must check the result.
ui::CanvasGroup* PopupBuilder::HomeGroup(GameSceneParts& parts) {
    if (!parts.mainOverlayView || !parts.mainOverlayView->bg) return nullptr;
    GameObject& home = *parts.mainOverlayView->bg;
    // An existing group is reused, so pop-ups asking one after another fade the same alpha instead
    // of stacking groups on the root.
    if (auto* group = home.GetComponent<ui::CanvasGroup>()) return group;
    return &home.AddComponent<ui::CanvasGroup>();
}
