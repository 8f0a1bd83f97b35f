#pragma once
// The record of one tattoo, copied by value into messages. The three picture references are
// shared with the catalogue, so loading or unloading through any copy affects all of them.
#include "game/content/ColorSelection.h"
#include "game/content/DynamicSprite.h"
#include "game/content/GunWidth.h"

struct TattooData {
    // The reference in colour: what the customer asks for and what the drawing is scored
    // against. Its Name() is the tattoo's identity.
    DynamicSprite tattoo;
    DynamicSprite outline;
    DynamicSprite mask;
    GunWidth gunWidthSelection = GunWidth::Small;
    ColorSelection baseColorSelection = ColorSelection::Black;
};
