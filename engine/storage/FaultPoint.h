#pragma once
// Named points just before each durable step of saving (a store commit, a file written or
// moved into place). A crash-consistency test installs a hook that ends the process at one of
// them, to check what a kill at that moment leaves on the disk. Without a hook, reaching a
// point does nothing; the game itself never installs one.
namespace engine {

class FaultPoint {
public:
    using Hook = void (*)(const char* point);

    // Replaces the hook; null removes it.
    static void SetHook(Hook hook);
    // Calls the hook, if any, with the point's name.
    static void Reach(const char* point);
};

}  // namespace engine
