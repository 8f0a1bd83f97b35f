#pragma once
// The small pieces the pop-ups of the studio (day end, gift box, special offer, VIP offer) are
// built from, in the game's panel look: a dimmed backdrop that takes every tap meant for what
// lies under it, a cream window with a title ribbon, sunbursts, labels and big buttons.
//
// Positions are in the 1125 x 2436 reference space, relative to the parent's centre.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Resources;
class Scene;
struct Sprite;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

struct GameSceneParts;

struct PopupBuilder {
    // The palette of the game's panels.
    static inline const engine::Color ink{0.17f, 0.12f, 0.18f, 1};
    static inline const engine::Color paper{1.0f, 0.96f, 0.88f, 1};
    static inline const engine::Color accent{0.85f, 0.39f, 0.29f, 1};
    static inline const engine::Color gold{0.98f, 0.76f, 0.22f, 1};

    engine::Scene& scene;
    engine::Resources* resources;

    explicit PopupBuilder(GameSceneParts& parts);

    std::shared_ptr<engine::Sprite> Art(const char* path) const;
    // A rectangle pinned by its centre to its parent's centre.
    engine::GameObject& Node(engine::GameObject& parent, const char* name, engine::Vec2 position,
                             engine::Vec2 size) const;
    engine::GameObject& Stretch(engine::GameObject& parent, const char* name) const;
    engine::ui::Image& Picture(engine::GameObject& object, const char* path) const;
    engine::ui::Label& Text(engine::GameObject& parent, const char* name, const std::string& text,
                            engine::Vec2 position, engine::Vec2 size, float fontSize,
                            engine::Color color = ink) const;
    engine::ui::Button& Button(engine::GameObject& parent, const char* name, const char* art,
                               engine::Vec2 position, engine::Vec2 size) const;
    // The pop-up's root under the scene's canvas, stretched over the screen.
    engine::GameObject& Root(GameSceneParts& parts, const char* name) const;
    // A full-screen dim that swallows taps, so nothing under the pop-up can be pressed.
    engine::GameObject& Backdrop(engine::GameObject& parent, const char* name) const;
    // The cream window with its title ribbon; returns the window.
    engine::GameObject& Window(engine::GameObject& parent, const char* name, engine::Vec2 size,
                               const std::string& title,
                               engine::ui::Label** titleLabel = nullptr) const;
    // A big button with a caption and, for a rewarded ad, the video badge in its corner.
    engine::ui::Button& ActionButton(engine::GameObject& parent, const char* name, const char* art,
                                     engine::Vec2 position, engine::Vec2 size,
                                     const std::string& caption, bool video) const;
    // The plain "No thanks" that shows a second after the pop-up opens.
    engine::ui::Button& DeclineButton(engine::GameObject& parent, const char* name,
                                      engine::Vec2 position, const std::string& caption) const;
    // The home overlay's group that pop-ups fade out while they are up.
    static engine::ui::CanvasGroup* HomeGroup(GameSceneParts& parts);
};
