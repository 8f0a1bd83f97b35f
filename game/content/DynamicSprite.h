#pragma once
#include "game/content/ResourcesItem.h"

// A picture by asset path, loaded on demand.
class DynamicSprite : public ResourcesItem<engine::Sprite> {
public:
    using ResourcesItem::ResourcesItem;
};
