/*
 * Tests whether a saved value is an int and logs the first finding of text under a key.
 */
#include "game/economy/SavedInt.h"

#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

bool CheckSavedInt(const engine::KeyValueStore& store, const SaveKeys::Int& key,
                   const char* owner) {
    auto value = store.Get(key.key);
    // An absent key is fine, since it simply reads as the default.
    if (!value || std::holds_alternative<int>(*value)) return true;
    // Whoever reads the key first reports it; the store would report it again otherwise.
    if (!store.FirstReportOf(key.key)) return false;
    // Anything not an int must be text here, as std::get throws on another alternative.
    engine::Log::Error(std::string(owner) + ": saved \"" + key.key + "\" is \"" +
                       std::get<std::string>(*value) + "\", not a whole number; reading it as " +
                       std::to_string(key.defaultValue) +
                       " and keeping the saved text until the game changes it");
    return false;
}
