#pragma once
// Customer requests with spoken responses. The studio flow does not consult it; it is loaded
// with the rest of the content and offers these lookups.
#include <optional>
#include <string>
#include <vector>

#include "game/content/Reponse.h"
#include "game/content/RequestData.h"

namespace engine {
class Random;
}

class TattooRequestConfig {
public:
    int Count() const { return static_cast<int>(tattoos.size()); }

    // Serves the requests in list order, cyclically: `requestTat` holds the saved index of the
    // next request on entry and the one after it on return. A saved index the list no longer
    // reaches (the catalogue shrank) wraps around. None for an empty list.
    const RequestData* GetTattoo(int& requestTat) const;

    // A uniformly random line for that kind of result; none for any other value or when the
    // list for it is empty.
    std::optional<std::string> GetResponse(Reponse response, engine::Random& random) const;

    std::vector<std::string> perfectResponses;
    std::vector<std::string> goodResponses;
    std::vector<std::string> badResponses;
    std::vector<RequestData> tattoos;
};
