#pragma once
// One skin of the tattoo gun.
#include <string>

#include "game/content/DynamicGameObejct.h"
#include "game/content/DynamicSprite.h"
#include "game/content/UnlockType.h"

struct TattooSkinData {
    // The gun model the canvas puts in the player's hand.
    DynamicGameObejct skin;
    // The display name; the skin's identity for selection and for its ad counter.
    std::string name;
    // The skin's picture. Its Name() is the skin's identity in the owned set.
    DynamicSprite skinIcon;
    UnlockType unlockType = UnlockType::Currency;
    int price = 0;
    int adsToUnlock = 0;
};
