#pragma once
// The game's editor-authored content, read at start-up from the four catalogues under
// config/ of the assets folder: tattoos, characters, gunskins and requests.
//
// A catalogue that does not parse, or an entry that breaks its format or names a picture that
// does not exist, is a start-up error: one log line naming the file and the entry. The entry
// is left out (an onboarding tattoo stays empty) and everything else loads; a file that does
// not parse leaves its config empty. Nothing here throws.
//
// Every picture reference is bound to the Resources it was read through, so it loads with a
// plain Load() later; those Resources must outlive the catalogue.
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/content/CharactersConfig.h"
#include "game/content/TattooConfig.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/content/TattooRequestConfig.h"

struct ContentCatalogue {
    TattooConfig tattooConfig;
    CharactersConfig charactersConfig;
    TattooGunSkinConfig gunSkinConfig;
    TattooRequestConfig requestConfig;
    // Every start-up error, as logged.
    std::vector<std::string> errors;

    static ContentCatalogue Load(engine::Resources& resources);

    // Each catalogue on its own, from the resource path of its JSON ("tattoos").
    static TattooConfig LoadTattoos(engine::Resources& resources, const std::string& path,
                                    std::vector<std::string>& errors);
    static CharactersConfig LoadCharacters(engine::Resources& resources,
                                           const std::string& path,
                                           std::vector<std::string>& errors);
    static TattooGunSkinConfig LoadGunSkins(engine::Resources& resources,
                                            const std::string& path,
                                            std::vector<std::string>& errors);
    static TattooRequestConfig LoadRequests(engine::Resources& resources,
                                            const std::string& path,
                                            std::vector<std::string>& errors);
};
