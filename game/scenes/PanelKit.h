#pragma once
// The shapes the consent scene, the settings screen and the warning overlay are built from:
// placed rectangles, pictures, cream panels, labels and the game's chunky buttons.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Resources;
class Scene;
struct Sprite;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace panelkit {

inline const engine::Color Ink{0.17f, 0.12f, 0.18f, 1};
inline const engine::Color Cream{1, 0.96f, 0.88f, 1};
inline const engine::Color Muted{0.42f, 0.35f, 0.4f, 1};
inline const engine::Color Light{1, 0.97f, 0.9f, 1};

struct Kit {
    engine::Scene& scene;
    engine::Resources* resources;
    // Pictures are decoded on the asset loader's worker and reach their images when these are
    // shown (see PictureOnDemand), for a scene whose panels are built hidden.
    bool onDemand = false;

    std::shared_ptr<engine::Sprite> Sprite(const char* path) const;
    // Gives the image its picture: at once, or when it is shown when onDemand is set.
    void Show(engine::ui::Image& image, const char* path) const;
    // A rectangle pinned at `anchor` of its parent, with its pivot there too.
    engine::GameObject& Place(const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size) const;
    // A rectangle spanning its parent, inset on every side.
    engine::GameObject& Fill(const char* name, engine::GameObject& parent, float inset = 0) const;
    engine::ui::Image& Picture(engine::GameObject& object, const char* path,
                               bool hits = false) const;
    // The cream card with its dark outline; it takes the presses that land on it, so nothing
    // under it can be tapped through.
    engine::ui::Image& Card(engine::GameObject& object, const char* path) const;
    engine::ui::Label& Text(engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, const std::string& text,
                            float fontSize, engine::Color color = Ink) const;
    // A wide chunky button with its caption ("UI/Buttons/button_green_large" and its kin).
    engine::ui::Button& Button(const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, const char* picture,
                               const std::string& caption, float fontSize,
                               engine::Color color = Light) const;
    // A caption that works as a button, underlined by its colour alone.
    engine::ui::Button& Link(const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size, const std::string& caption,
                             float fontSize, engine::Color color) const;
};

}  // namespace panelkit
