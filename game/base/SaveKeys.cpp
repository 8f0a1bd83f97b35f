#include "game/base/SaveKeys.h"

#include "engine/core/Log.h"

int SaveKeys::Setting::Read(const engine::KeyValueStore& store) const {
    std::optional<engine::KeyValueStore::Value> value = store.Get(key);
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    // Get reads a hand-broken row as absent; only a key that is really missing is a default.
    if (!value && !store.HasKey(key)) return defaultValue;
    if (store.FirstReportOf(key))
        engine::Log::Warning(std::string("saved setting \"") + key +
                             "\" is not a whole number; it reads as " +
                             std::to_string(unreadable));
    return unreadable;
}
