#pragma once
#include "game/content/TattooDataConfig.h"

// One entry of a tattoo list.
struct ArrayElement {
    TattooDataConfig dataConfig;
};
