#pragma once
// One entry of the gun-skin carousel: the skin's icon in its frame.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
struct Sprite;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

class SkinEntryView : public engine::Component {
public:
    engine::ui::Image* skinImage = nullptr;
    engine::ui::Image* frame = nullptr;

    void Initialize(std::shared_ptr<engine::Sprite> icon,
                    std::shared_ptr<engine::Sprite> frameSprite);
};
