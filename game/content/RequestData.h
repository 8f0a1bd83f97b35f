#pragma once
// One customer request: a title and the tattoos that count as a perfect, good or bad answer.
#include <array>
#include <string>

#include "game/content/ArrayElement.h"

struct RequestData {
    const std::string& Title() const { return requestTitle; }
    // The perfect, the good and the bad tattoo's data, in this order.
    std::array<TattooData, 3> Tattoos() const {
        return {perfectTattoo.dataConfig.Data(), goodTattoo.dataConfig.Data(),
                badTattoo.dataConfig.Data()};
    }

    std::string requestTitle;
    ArrayElement perfectTattoo;
    ArrayElement goodTattoo;
    ArrayElement badTattoo;
};
