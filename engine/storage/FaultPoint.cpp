/*
 * Keeps one process-wide atomic hook; Reach loads it once, so the pointer tested is the pointer
 * called.
 */
#include "engine/storage/FaultPoint.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<FaultPoint::Hook> installed{nullptr};
}

void FaultPoint::SetHook(Hook hook) { installed.store(hook); }

void FaultPoint::Reach(const char* point) {
    if (Hook hook = installed.load()) hook(point);
}

}  // namespace engine
