/*
 * Chooses between the regular and the seasonal groups and hands one out by index. UsesSeason
 * decides for the lookup and for Count alike, so an index from 0 up to Count() - 1 is valid when
 * both get the same arguments.
 */
#include "game/content/TattooConfig.h"

#include <string>

#include "engine/core/Log.h"

TattooGroupConfig* TattooConfig::GetTattooGroup(int currentGroup, int seasonEvent) {
    return GetTattooGroup(currentGroup, false, seasonEvent);
}

TattooGroupConfig* TattooConfig::GetTattooGroup(int index, bool ignoreEvent, int seasonEvent) {
    bool season = UsesSeason(ignoreEvent, seasonEvent);
    std::vector<TattooGroupConfig>& groups = season ? seasonTattoos : tattoos;
    if (index < 0 || index >= static_cast<int>(groups.size())) {
        engine::Log::Error(std::string("Content: no ") + (season ? "seasonal" : "regular") +
                           " tattoo group " + std::to_string(index) + " (there are " +
                           std::to_string(groups.size()) + ")");
        return nullptr;
    }
    // Points into the vector; adding or removing groups can invalidate it.
    return &groups[static_cast<size_t>(index)];
}

int TattooConfig::Count(bool ignoreEvent, int seasonEvent) const {
    const auto& groups = UsesSeason(ignoreEvent, seasonEvent) ? seasonTattoos : tattoos;
    return static_cast<int>(groups.size());
}
