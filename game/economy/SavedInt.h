#pragma once
// The day end and the offers read their flags and counters as ints. A value stored under one of
// their keys as text (a damaged or hand-edited save) reads as the key's default, as the store
// does for any int read of a text value; CheckSavedInt says so once, in one log line, and leaves
// the stored text alone, so nothing is overwritten until the game really changes the value.
#include "game/base/SaveKeys.h"

namespace engine {
class KeyValueStore;
}

// True when the key is absent or holds an int. Otherwise logs one error naming the key, the
// text found, the default it reads as and the owner, and returns false.
bool CheckSavedInt(const engine::KeyValueStore& store, const SaveKeys::Int& key, const char* owner);
