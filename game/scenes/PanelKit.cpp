/*
 * Each call here either creates a child object with its rectangle already set or dresses an object
 * it is given, and hands the new piece back for further changes. Place and Fill make bare
 * rectangles, Picture and Card add an image to one, and Text, Button and Link start from Place and
 * add their own components. Images that carry art get it through Show, which settles whether it
 * loads now or later. The kit keeps no record of what it builds, so a caller must keep the
 * references it needs.
 */
#include "game/scenes/PanelKit.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/library/PictureOnDemand.h"

namespace panelkit {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

std::shared_ptr<engine::Sprite> Kit::Sprite(const char* path) const {
    // An empty path, or a scene without resources, gives a null sprite. The path is read for its
    // first character, so it must not be a null pointer.
    return resources && *path ? resources->LoadSprite(path) : nullptr;
}

void Kit::Show(engine::ui::Image& image, const char* path) const {
    // Without resources or a path there is nothing to defer, so even an on-demand kit takes the
    // direct branch, which sets a null sprite.
    if (onDemand && resources && *path)
        PictureOnDemand::WhenShown(image, path);
    else
        image.sprite = Sprite(path);
}

GameObject& Kit::Place(const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                       Vec2 size) const {
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the plain size. Anchor {1, 1} with position
    // {-20, -20} puts the top right corner 20 units inside the parent's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

GameObject& Kit::Fill(const char* name, GameObject& parent, float inset) const {
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.StretchToParent();
    rect.SetOffsetMin({inset, inset});
    // Negated because it is measured from the top right corner: an inset of 20 in a parent 400
    // wide leaves 360.
    rect.SetOffsetMax({-inset, -inset});
    return object;
}

engine::ui::Image& Kit::Picture(GameObject& object, const char* path, bool hits) const {
    auto& image = object.AddComponent<engine::ui::Image>();
    Show(image, path);
    image.preserveAspect = true;
    image.raycastTarget = hits;
    return image;
}

engine::ui::Image& Kit::Card(GameObject& object, const char* path) const {
    auto& image = object.AddComponent<engine::ui::Image>();
    Show(image, path);
    image.type = engine::ui::ImageType::Sliced;
    image.border = {70, 70, 70, 70};
    image.raycastTarget = true;
    return image;
}

engine::ui::Label& Kit::Text(GameObject& parent, const char* name, Vec2 anchor, Vec2 position,
                             Vec2 size, const std::string& text, float fontSize,
                             engine::Color color) const {
    auto& label = Place(name, parent, anchor, position, size).AddComponent<engine::ui::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = engine::ui::TextAlignment::MiddleCenter;
    label.wrap = true;
    label.color = color;
    // Presses pass through the letters to whatever is behind them, such as the plate of a Button
    // or Link.
    label.raycastTarget = false;
    return label;
}

engine::ui::Button& Kit::Button(const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                                Vec2 size, const char* picture, const std::string& caption,
                                float fontSize, engine::Color color) const {
    GameObject& object = Place(name, parent, anchor, position, size);
    auto& back = object.AddComponent<engine::ui::Image>();
    Show(back, picture);
    back.type = engine::ui::ImageType::Sliced;
    back.border = {80, 60, 80, 60};
    // The caption box is 60 narrower and 30 lower than the button, so a 500 x 160 button gives it
    // 440 x 130. The size must exceed those margins.
    Text(object, "Text", {0.5f, 0.5f}, {0, 6}, {size.x - 60, size.y - 30}, caption, fontSize,
         color);
    return object.AddComponent<engine::ui::Button>();
}

engine::ui::Button& Kit::Link(const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                              Vec2 size, const std::string& caption, float fontSize,
                              engine::Color color) const {
    GameObject& object = Place(name, parent, anchor, position, size);
    // An invisible plate makes the whole line tappable, not only the letters.
    object.AddComponent<engine::ui::Image>().color = engine::Color(1, 1, 1, 0);
    Text(object, "Text", {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, color);
    auto& button = object.AddComponent<engine::ui::Button>();
    // The plate has zero alpha, so there is no visible picture for a state change to act on.
    button.transition = engine::ui::Transition::None;
    return button;
}

}  // namespace panelkit
