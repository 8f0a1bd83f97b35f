#pragma once
// One star of the results screen: the empty star, the fill that shows a partly earned star,
// and the effect object that shows the star once it is earned.
namespace engine {
class GameObject;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

struct StarDara {
    engine::ui::Image* holder = nullptr;
    engine::ui::Image* starFill = nullptr;
    engine::GameObject* starParticle = nullptr;
};
