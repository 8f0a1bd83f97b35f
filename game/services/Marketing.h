#pragma once
// Switches for recording promotional footage. All start off; nothing in the game sets them,
// a debug build or a scene may.
#include "engine/core/Component.h"

class Marketing : public engine::Component {
public:
    static inline bool unlockLevels = false;
    static inline int characterIndex = 0;
    static inline bool forceCharacter = false;
    static inline bool invisibleTattooGun = false;
    static inline bool invisibleOutline = false;
    static inline bool infiniteMoney = false;
    static inline bool hideVfx = false;
};
