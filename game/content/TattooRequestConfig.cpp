/*
 * Hands out requests in turn and draws a random line for a result.
 */
#include "game/content/TattooRequestConfig.h"

#include "engine/core/Random.h"

const RequestData* TattooRequestConfig::GetTattoo(int& requestTat) const {
    if (tattoos.empty()) return nullptr;
    int count = Count();
    // With three requests, a saved 7 serves entry 1 and stores 2; a negative one serves 0 and
    // stores 1.
    int current = requestTat >= 0 ? requestTat % count : 0;
    requestTat = (current + 1) % count;
    // Points into the list, so it holds only until tattoos changes.
    return &tattoos[static_cast<size_t>(current)];
}

std::optional<std::string> TattooRequestConfig::GetResponse(Reponse response,
                                                            engine::Random& random) const {
    const std::vector<std::string>* lines = nullptr;
    switch (response) {
        case Reponse::Perfect: lines = &perfectResponses; break;
        case Reponse::Good: lines = &goodResponses; break;
        case Reponse::Bad: lines = &badResponses; break;
    }
    if (!lines || lines->empty()) return std::nullopt;
    int drawn = random.Range(0, static_cast<int>(lines->size()));
    return (*lines)[static_cast<size_t>(drawn)];
}
