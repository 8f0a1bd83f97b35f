#include "game/base/GameEvents.h"

nlohmann::json TattooDataToJson(const TattooData& data) {
    return {{"tattoo", data.tattoo.Name()},
            {"gunWidthSelection", static_cast<int>(data.gunWidthSelection)},
            {"baseColorSelection", static_cast<int>(data.baseColorSelection)}};
}
