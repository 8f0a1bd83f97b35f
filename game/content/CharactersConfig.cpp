/*
 * Draws the customer for the next visit and looks regular customers up by id. A draw by chance or
 * by forced index ends in Spawn, which notes the charName in spawnedChar for the next draw to
 * steer clear of. The id lookup instead reads the index that Init builds, so Init has to run again
 * after `characters` changes.
 */
#include "game/content/CharactersConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

bool CharactersConfig::Init() {
    availableCharacters.clear();
    bool unique = true;
    for (size_t i = 0; i < characters.size(); ++i) {
        const CharacterTemplate& character = characters[i];
        if (!availableCharacters.emplace(character.id, i).second) {
            engine::Log::Error("Content: two regular customers share the id '" + character.id +
                               "'; '" + character.charName + "' is left out");
            unique = false;
        }
    }
    return unique;
}

const CharacterTemplate* CharactersConfig::GetCharacter(bool isVip, engine::Random& random,
                                                        std::optional<int> forcedIndex) {
    const std::vector<CharacterTemplate>& pool = isVip ? vip : characters;
    if (pool.empty()) {
        engine::Log::Error(std::string("Content: no ") + (isVip ? "VIP" : "regular") +
                           " customers to choose from");
        return nullptr;
    }
    int last = static_cast<int>(pool.size()) - 1;
    // In a pool of three, 7 becomes 2 and -1 becomes 0. firstTime stays as it was, so a forced
    // visit does not use up the opening customer.
    if (forcedIndex) return Spawn(pool[static_cast<size_t>(std::clamp(*forcedIndex, 0, last))]);
    if (!isVip && firstTime) {
        firstTime = false;
        return Spawn(pool.front());
    }
    // With A, B, C in the pool and B last, this holds 0 and 2, and a draw of 1 gives C.
    std::vector<size_t> others;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i].charName != spawnedChar) others.push_back(i);
    }
    // Everyone in the pool is named like the last visitor: any of them may come again.
    if (others.empty()) return Spawn(pool[static_cast<size_t>(random.Range(0, last + 1))]);
    int drawn = random.Range(0, static_cast<int>(others.size()));
    return Spawn(pool[others[static_cast<size_t>(drawn)]]);
}

const CharacterTemplate* CharactersConfig::GetCharacter(const std::string& id) const {
    auto found = availableCharacters.find(id);
    if (found == availableCharacters.end() || found->second >= characters.size()) {
        engine::Log::Error("Content: no regular customer with the id '" + id + "'");
        return nullptr;
    }
    return &characters[found->second];
}

// The result points into the pool's vector and is good only until that vector changes.
const CharacterTemplate* CharactersConfig::Spawn(const CharacterTemplate& chosen) {
    spawnedChar = chosen.charName;
    return &chosen;
}
