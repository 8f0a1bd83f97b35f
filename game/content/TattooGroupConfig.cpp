/*
 * Picks the tattoo to draw next and looks up records by index. The picking overload takes a VIP,
 * random or in-order route to an index, records a drawn one in the caller's state or in prevUsed,
 * and passes it to the lookup overload, which may return an onboarding tattoo instead.
 */
#include "game/content/TattooGroupConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

TattooData TattooGroupConfig::GetTattoo(int index, bool drawing, int lvlDone) const {
    if (drawing && lvlDone == 0) return firstOnBoardingTattoo.dataConfig.Data();
    if (drawing && lvlDone == 1) return fillOnBoardingTattoo.dataConfig.Data();
    if (index < 0 || index >= Count()) {
        engine::Log::Error("Content: tattoo group '" + name + "' has no entry " +
                           std::to_string(index) + " (it holds " + std::to_string(Count()) +
                           ")");
        return {};
    }
    return tattoos[static_cast<size_t>(index)].dataConfig.Data();
}

TattooData TattooGroupConfig::GetTattoo(int& index, bool isVip, TattooPickState& state,
                                        engine::Random& random) {
    if (Count() == 0) {
        engine::Log::Error("Content: tattoo group '" + name + "' is empty; nothing to pick");
        index = 0;
        return {};
    }
    int pick = 0;
    if (isVip) {
        pick = DrawAvoiding({state.prevVip}, random);
        state.prevVip = pick;
    } else if (state.currentLevel >= Count() || state.rnd) {
        pick = DrawAvoiding(prevUsed, random);
        if (static_cast<int>(prevUsed.size()) >= prevUsedLimit) prevUsed.pop_back();
        prevUsed.insert(prevUsed.begin(), pick);
    } else {
        // With five tattoos, currentLevel 3 gives 4, while 4 gives 5, past the end.
        pick = state.currentLevel + 1;
        if (pick >= Count()) {
            // The ordered run has passed the last tattoo: from now on the game picks at
            // random, and this first random pick is added without dropping one.
            state.rnd = true;
            pick = random.Range(0, Count());
            prevUsed.insert(prevUsed.begin(), pick);
        }
    }
    // The index is the pick even when lvlDone makes the record below an onboarding one.
    index = pick;
    return GetTattoo(index, true, state.lvlDone);
}

int TattooGroupConfig::DrawAvoiding(const std::vector<int>& recent,
                                    engine::Random& random) const {
    // Needs at least one tattoo. With four and recent {2, 0, 1}, three are avoided and 3 is left;
    // with three, two are avoided and 1, the oldest, is free again.
    size_t avoid = std::min(recent.size(), static_cast<size_t>(Count() - 1));
    std::vector<int> candidates;
    for (int i = 0; i < Count(); ++i) {
        if (std::find(recent.begin(), recent.begin() + static_cast<long>(avoid), i) ==
            recent.begin() + static_cast<long>(avoid))
            candidates.push_back(i);
    }
    // Repeats within `recent` can leave more than one candidate free; never fewer than one.
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}
