#pragma once
// The root of the tattoo catalogue: the regular groups in page order, the seasonal-event
// groups and the VIP group. The hub's SeasonEvent (1 while the seasonal event runs) and
// CurrentGroup are passed in, since the catalogue holds no reference to the hub.
#include <vector>

#include "game/content/TattooGroupConfig.h"

class TattooConfig {
public:
    const std::vector<TattooGroupConfig>& Tattoos() const { return tattoos; }

    // The current group: seasonTattoos[currentGroup] while seasonEvent is 1, else
    // tattoos[currentGroup]. None, with a log line, for an index outside the array.
    TattooGroupConfig* GetTattooGroup(int currentGroup, int seasonEvent);
    // tattoos[index] when ignoreEvent is true or seasonEvent is not 1, else
    // seasonTattoos[index].
    TattooGroupConfig* GetTattooGroup(int index, bool ignoreEvent, int seasonEvent);
    // Without it, (index, true) would quietly mean "season event on" for the form above.
    TattooGroupConfig* GetTattooGroup(int index, bool ignoreEvent) = delete;
    // The length of the array that the same rule selects.
    int Count(bool ignoreEvent, int seasonEvent) const;
    TattooGroupConfig& GetVIPTattoo() { return vipTattoos; }

    std::vector<TattooGroupConfig> tattoos;
    std::vector<TattooGroupConfig> seasonTattoos;
    TattooGroupConfig vipTattoos;

private:
    static bool UsesSeason(bool ignoreEvent, int seasonEvent) {
        return !ignoreEvent && seasonEvent == 1;
    }
};
