#pragma once
// A customer as the catalogue describes them: what the customer flow builds a customer
// object (with its Character component) from. Our engine has no prefabs, so this record of
// names and pictures stands where a customer model would. Pictures are resource paths
// ("Characters/mia/stand"), loaded by whoever shows them.
#include <string>
#include <vector>

#include "engine/math/Color.h"

struct CharacterPoses {
    std::string stand;
    std::string walkA;
    std::string walkB;
    std::string sit;
};

// A patch of skin that can carry the tattoo.
struct CharacterTattooArea {
    std::string area;
    std::string skin;
};

struct CharacterTemplate {
    // Compared between visits so the same customer never comes twice in a row.
    std::string charName;
    // Unique among the regular customers; the key of the returning-customer lookup.
    std::string id;
    bool isVip = false;
    std::string charIcon;
    std::string bubbleImg;
    engine::Color skinTone = engine::Color::White();
    CharacterPoses poses;
    std::vector<CharacterTattooArea> tattoos;
};
