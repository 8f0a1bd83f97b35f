#include "game/base/SaveKeys.h"

#include <set>

#include "engine/core/Log.h"

namespace {
// Keys already reported this run, so a value read every frame is reported once.
std::set<std::string>& Reported() {
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

int SaveKeys::Setting::Read(const engine::KeyValueStore& store) const {
    std::optional<engine::KeyValueStore::Value> value = store.Get(key);
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    // Get reads a hand-broken row as absent; only a key that is really missing is a default.
    if (!value && !store.HasKey(key)) return defaultValue;
    if (Reported().insert(key).second)
        engine::Log::Warning(std::string("saved setting \"") + key +
                             "\" is not a whole number; it reads as " +
                             std::to_string(unreadable));
    return unreadable;
}
