#pragma once
// One group of tattoos: one page of the tattoo book, with the rule that picks its next tattoo.
//
// The pick plays the list in order once, then forever at random, never repeating one of the
// latest random picks kept in `prevUsed`. In a group too small to avoid all of them (four
// tattoos or fewer) the oldest of those picks are allowed again first, so the pick always
// ends: a group of one always gives 0, a group of two alternates.
#include <string>
#include <vector>

#include "game/content/ArrayElement.h"
#include "game/content/TattooPickState.h"

namespace engine {
class Random;
}

class TattooGroupConfig {
public:
    float StarsRequired() const { return starsRequired; }
    int Count() const { return static_cast<int>(tattoos.size()); }

    // The data for entry `index`. With `drawing` true the player's first two levels draw the
    // onboarding tattoos instead: the first one while lvlDone is 0, the fill one while it is 1.
    // An index outside the list is a programming error: it logs and gives an empty record.
    TattooData GetTattoo(int index, bool drawing, int lvlDone) const;

    // Chooses the next index of this group, stores it in `index` and returns the data to draw
    // (onboarding rule included, VIP too). Updates `state.rnd`, `state.prevVip` and
    // `prevUsed`. An empty group logs and gives index 0 with an empty record.
    TattooData GetTattoo(int& index, bool isVip, TattooPickState& state, engine::Random& random);

    // For logs and for people; not shown in the game.
    std::string name;
    float starsRequired = 0;
    ArrayElement firstOnBoardingTattoo;
    ArrayElement fillOnBoardingTattoo;
    std::vector<ArrayElement> tattoos;
    // The latest random picks, newest first. Three at most while the group is played at
    // random from the start; the pick that ends the ordered run is added without dropping one,
    // and from then on each pick drops the oldest, so it holds four. Run-time only.
    std::vector<int> prevUsed;

    static constexpr int prevUsedLimit = 3;

private:
    // A uniform index in [0, Count) that is none of the first `avoid` values of `recent`;
    // fewer are avoided when the group cannot spare them, so one draw always suffices.
    int DrawAvoiding(const std::vector<int>& recent, engine::Random& random) const;
};
