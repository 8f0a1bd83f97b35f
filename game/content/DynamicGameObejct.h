#pragma once
#include "game/content/ResourcesItem.h"

// A model by asset path, loaded on demand. Our engine has no prefabs; a gun model is the one
// picture the canvas shows under the player's finger, so the model loads as a sprite that the
// gun's object puts on its sprite renderer.
class DynamicGameObejct : public ResourcesItem<engine::Sprite> {
public:
    using ResourcesItem::ResourcesItem;
};
