#pragma once
// What the next-tattoo rule reads from the hub and from saved progress, and what it writes
// back. The caller fills it from the store, calls the pick and stores `rnd` and `prevVip`
// again, so the rule itself stays a plain function of its inputs.
struct TattooPickState {
    // The hub's CurrentLevel: the index of the last tattoo started in the group, -1 for none.
    int currentLevel = -1;
    // Levels completed; 0 and 1 select the two onboarding tattoos.
    int lvlDone = 0;
    // The game-wide random-mode flag; the pick sets it when the ordered run passes the end.
    bool rnd = false;
    // The last VIP pick, -1 for none; the pick avoids it and records its own.
    int prevVip = -1;
};
