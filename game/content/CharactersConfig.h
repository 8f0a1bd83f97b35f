#pragma once
// The customers who can walk into the studio, and the choice of the next one.
//
// Two visits in a row never show the same charName, VIP and regular alike, as long as the
// pool holds someone else; a pool whose every customer shares the last name (a pool of one)
// gives that customer again rather than drawing forever.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/content/CharacterTemplate.h"

namespace engine {
class Random;
}

class CharactersConfig {
public:
    // Rebuilds availableCharacters from `characters` by id. False, with a log line, when two
    // share an id (the later one is left out); VIP customers are never added.
    bool Init();

    // The customer for the next visit, or none (with a log line) for an empty pool. The first
    // regular pick after every start of the game is characters[0]. `forcedIndex` is the
    // promotional-capture override: when given, the pool entry at that index (clamped into
    // the pool) comes, whoever came last.
    const CharacterTemplate* GetCharacter(bool isVip, engine::Random& random,
                                          std::optional<int> forcedIndex = std::nullopt);
    // The regular customer with that id; none, with a log line, when there is none.
    const CharacterTemplate* GetCharacter(const std::string& id) const;

    std::vector<CharacterTemplate> characters;
    std::vector<CharacterTemplate> vip;

    // Run-time state, reset whenever the game starts.
    std::string spawnedChar;
    bool firstTime = true;
    // Regular customers by id: their index in `characters`, so copies of the config stay
    // sound.
    std::map<std::string, size_t> availableCharacters;

private:
    const CharacterTemplate* Spawn(const CharacterTemplate& chosen);
};
