#pragma once
// The curved captions and star rows the screens wear: the results screen's rating arches and
// each earned star twinkles as a row of sparkles; the tattoo book's page header reveals its
// row of stars each time the book opens.
#include "engine/core/Component.h"

struct GameSceneParts;
class starFxController;

// Starts a star row over each time its object becomes active, so a screen shown again plays
// its row again.
class StarRowRestart : public engine::Component {
public:
    starFxController* row = nullptr;

protected:
    void OnEnable() override;
};

// After the results screen is built.
void AddResultsFlourishes(GameSceneParts& parts);
