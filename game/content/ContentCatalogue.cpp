/*
 * Turns the four JSON catalogues into typed config objects. Each load function sets up a
 * CatalogueReader for its file, gets the parsed JSON from ReadFile and walks the top-level lists.
 * A read that meets bad data throws CatalogueError, and the nearest enclosing ReadEntry reports it
 * and carries on after the part it wraps. Where ReadEntry stands therefore decides how much one
 * mistake costs: a single tattoo, a customer, a group or a complete list.
 */
#include "game/content/ContentCatalogue.h"

// Sections: shared reads, tattoos, characters, gun skins, requests, the whole catalogue.

#include <array>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "game/content/CatalogueReader.h"

namespace {

using nlohmann::json;

// Same order as the values of GunWidth (Small 0, Medium 1, Big 2); keep the two in step.
constexpr std::array<const char*, 3> gunWidthNames{"Small", "Medium", "Big"};
// Follows ColorSelection from Black at 0 to Brown at 11. A new colour needs its name at the
// matching position and a larger array size.
constexpr std::array<const char*, 12> colorSelectionNames{
    "Black", "Blue", "Red", "Purple", "Yellow", "Gray",
    "Green", "White", "Aqua", "Orange", "Pink", "Brown"};
constexpr std::array<const char*, 4> unlockTypeNames{"Currency", "RewardedAd", "Gift", "Unique"};

// ---- Shared reads ------------------------------------------------------------------------

// The parsed file, or none after one report. The engine's cache lets go of it: the catalogue
// is read once, and a later load should see the file as it is then.
std::shared_ptr<const json> ReadFile(engine::Resources& resources, const std::string& path,
                                     CatalogueReader& reader) {
    std::shared_ptr<const json> file = resources.LoadJson(path);
    // `file` shares ownership of the parsed document, so it stays alive after the cache drops it.
    // References into the JSON hold as long as the caller keeps this pointer.
    resources.Unload(path);
    if (!file) {
        reader.Report("the catalogue did not load (see the line above); it stays empty");
    } else if (!file->is_object()) {
        reader.Report("the catalogue is not a JSON object; it stays empty");
        // The pointer is set here, unlike after a failed load, so null has to be returned
        // explicitly for callers to stop at their one check.
        return nullptr;
    }
    return file;
}

// Runs one entry's read; a failure is reported and leaves the entry out.
template <class Read>
bool ReadEntry(CatalogueReader& reader, Read read) {
    // Only CatalogueError is caught, so a read has to signal bad data with that type. Nothing done
    // before the throw is undone, which is why the callers append to their output as the last
    // step.
    try {
        read();
        return true;
    } catch (const CatalogueError& error) {
        reader.Report(error.what());
        return false;
    }
}

// ---- Tattoos -----------------------------------------------------------------------------

TattooData ReadTattooData(const CatalogueReader& reader, const json& entry,
                          const std::string& where) {
    // Nothing is caught here: one bad picture or an unknown width or colour name fails the tattoo
    // as a unit, and the caller decides what is lost with it.
    TattooData data;
    data.tattoo = reader.PictureReference(entry, "tattoo", where);
    data.outline = reader.PictureReference(entry, "outline", where);
    data.mask = reader.PictureReference(entry, "mask", where);
    data.gunWidthSelection =
        reader.Enum<GunWidth>(entry, "gunWidthSelection", where, gunWidthNames);
    data.baseColorSelection =
        reader.Enum<ColorSelection>(entry, "baseColorSelection", where, colorSelectionNames);
    return data;
}

ArrayElement ReadOnboarding(CatalogueReader& reader, const json& group, const char* key,
                            const std::string& where) {
    // Assigned only once the read has succeeded, so after a failure the element goes back as
    // constructed and the group is still usable.
    ArrayElement element;
    ReadEntry(reader, [&] {
        const json& entry = reader.Field(group, key, where);
        element.dataConfig.tattooData = ReadTattooData(reader, entry, reader.Where(where, key));
    });
    return element;
}

// Throws for a group that cannot be read at all; a bad tattoo inside is reported and left out.
TattooGroupConfig ReadGroup(CatalogueReader& reader, const json& entry,
                            const std::string& where) {
    TattooGroupConfig group;
    group.name = reader.String(entry, "name", where);
    // Later messages carry the name too: for `where` \"vipTattoos\" and the name \"Roses\" this
    // gives \"vipTattoos 'Roses'\".
    std::string at = where + " '" + group.name + "'";
    group.starsRequired = reader.Number(entry, "starsRequired", at);
    // Taken before the onboarding tattoos, so a group without a readable list fails at once and
    // adds no reports about them.
    const json& list = reader.Array(entry, "tattoos", at);
    group.firstOnBoardingTattoo = ReadOnboarding(reader, entry, "firstOnBoardingTattoo", at);
    group.fillOnBoardingTattoo = ReadOnboarding(reader, entry, "fillOnBoardingTattoo", at);
    for (size_t i = 0; i < list.size(); ++i) {
        // Each tattoo gets its own ReadEntry: if the second of three is bad, the group keeps two
        // and the third moves to index 1.
        ReadEntry(reader, [&] {
            std::string item = reader.Where(at, "tattoos", i);
            group.tattoos.push_back({TattooDataConfig(ReadTattooData(reader, list[i], item))});
        });
    }
    // Checked after the loop, so it covers a list whose entries all failed as well as an empty
    // one. The throw reaches the caller's ReadEntry and costs the group.
    if (group.tattoos.empty()) throw CatalogueError(at + ": no tattoo to play");
    return group;
}

void ReadGroups(CatalogueReader& reader, const json& file, const char* key,
                std::vector<TattooGroupConfig>& groups) {
    // The outer ReadEntry covers a missing or malformed list, the inner one a single group. Groups
    // are later fetched by position, so one that is left out shifts those behind it: if group 1 of
    // 0, 1, 2 fails, the last answers to index 1.
    ReadEntry(reader, [&] {
        const json& list = reader.Array(file, key, "");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadEntry(reader, [&] {
                groups.push_back(ReadGroup(reader, list[i], reader.Where("", key, i)));
            });
        }
    });
}

// ---- Characters --------------------------------------------------------------------------

CharacterTemplate ReadCharacter(const CatalogueReader& reader, const json& entry,
                                const std::string& where) {
    CharacterTemplate character;
    character.charName = reader.String(entry, "charName", where);
    character.id = reader.String(entry, "id", where);
    std::string at = where + " '" + character.id + "'";
    // charName is compared between visits and id is a lookup key, so neither may be blank.
    if (character.charName.empty() || character.id.empty())
        throw CatalogueError(at + ": empty charName or id");
    character.isVip = reader.Bool(entry, "isVip", at);
    character.charIcon = reader.PicturePath(entry, "charIcon", at);
    character.bubbleImg = reader.PicturePath(entry, "bubbleImg", at);
    std::string tone = reader.String(entry, "skinTone", at);
    std::optional<engine::Color> colour = engine::Color::FromHex(tone);
    // FromHex gives no value for text it cannot read; this check has to come before the
    // dereference below.
    if (!colour) throw CatalogueError(at + ".skinTone: '" + tone + "' is not a colour");
    character.skinTone = *colour;
    const json& poses = reader.Field(entry, "poses", at);
    std::string posesAt = reader.Where(at, "poses");
    character.poses.stand = reader.PicturePath(poses, "stand", posesAt);
    character.poses.walkA = reader.PicturePath(poses, "walkA", posesAt);
    character.poses.walkB = reader.PicturePath(poses, "walkB", posesAt);
    character.poses.sit = reader.PicturePath(poses, "sit", posesAt);
    const json& areas = reader.Array(entry, "tattoos", at);
    // Unlike the tattoos of a group, the areas have no ReadEntry of their own: one bad area drops
    // the customer.
    for (size_t i = 0; i < areas.size(); ++i) {
        std::string areaAt = reader.Where(at, "tattoos", i);
        character.tattoos.push_back({reader.String(areas[i], "area", areaAt),
                                     reader.PicturePath(areas[i], "skin", areaAt)});
    }
    if (character.tattoos.empty()) throw CatalogueError(at + ": no skin area to tattoo");
    return character;
}

void ReadCharacters(CatalogueReader& reader, const json& file, const char* key,
                    std::vector<CharacterTemplate>& characters) {
    ReadEntry(reader, [&] {
        const json& list = reader.Array(file, key, "");
        // A fresh set for each list, so a VIP customer may have the same id as a regular one; the
        // lookup by id covers regular customers only.
        std::set<std::string> ids;
        for (size_t i = 0; i < list.size(); ++i) {
            ReadEntry(reader, [&] {
                // The id is claimed only after the entry has been read in full. A broken entry
                // therefore does not block a later good one with the same id.
                CharacterTemplate character = ReadCharacter(reader, list[i],
                                                            reader.Where("", key, i));
                // The returning-customer lookup goes by id, so a second one could never come.
                if (!ids.insert(character.id).second)
                    throw CatalogueError(reader.Where("", key, i) + ": the id '" +
                                         character.id + "' is taken");
                characters.push_back(std::move(character));
            });
        }
    });
}

// ---- Gun skins ---------------------------------------------------------------------------

TattooSkinData ReadSkin(const CatalogueReader& reader, const json& entry,
                        const std::string& where) {
    TattooSkinData skin;
    skin.name = reader.String(entry, "name", where);
    std::string at = where + " '" + skin.name + "'";
    // Read as a picture reference first, then only its path is carried over, because the model has
    // a reference type of its own. The new reference is bound to the same Resources.
    DynamicSprite model = reader.PictureReference(entry, "skin", at);
    skin.skin = DynamicGameObejct(model.path, &reader.Source());
    // The icon is written as a plain resource path; as a reference it keeps its Name().
    std::string icon = reader.PicturePath(entry, "skinIcon", at);
    // \"Guns/gold\" becomes \"Resources/Guns/gold.png\", from which ResourcePath() gets
    // \"Guns/gold\" back and Name() gets \"gold\".
    skin.skinIcon = DynamicSprite("Resources/" + icon + ".png", &reader.Source());
    skin.unlockType = reader.Enum<UnlockType>(entry, "unlockType", at, unlockTypeNames);
    skin.price = reader.Int(entry, "price", at);
    skin.adsToUnlock = reader.Int(entry, "adsToUnlock", at);
    // Zero passes for both numbers; only values below it drop the skin.
    if (skin.price < 0 || skin.adsToUnlock < 0)
        throw CatalogueError(at + ": a negative price or ad count");
    return skin;
}

// ---- Requests ----------------------------------------------------------------------------

void ReadLines(CatalogueReader& reader, const json& file, const char* key,
               std::vector<std::string>& lines) {
    ReadEntry(reader, [&] {
        const json& list = reader.Array(file, key, "");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadEntry(reader, [&] {
                // The line is the list element itself, not a field looked up by key, so its type
                // is checked here. Without the check, get would throw the JSON library's own
                // exception, which ReadEntry does not catch.
                if (!list[i].is_string())
                    throw CatalogueError(reader.Where("", key, i) + ": not a text");
                lines.push_back(list[i].get<std::string>());
            });
        }
    });
}

RequestData ReadRequest(const CatalogueReader& reader, const json& entry,
                        const std::string& where) {
    RequestData request;
    request.requestTitle = reader.String(entry, "requestTitle", where);
    // No ReadEntry around the three answers: if one fails, the request is dropped, so a loaded
    // request has a perfect, a good and a bad tattoo that were all read.
    auto element = [&](const char* key) {
        const json& data = reader.Field(entry, key, where);
        return ArrayElement{TattooDataConfig(ReadTattooData(reader, data,
                                                            reader.Where(where, key)))};
    };
    request.perfectTattoo = element("perfectTattoo");
    request.goodTattoo = element("goodTattoo");
    request.badTattoo = element("badTattoo");
    return request;
}

// Reads each entry of a top-level list with `read`, leaving out the ones that fail.
template <class T, class Read>
void ReadList(CatalogueReader& reader, const json& file, const char* key, std::vector<T>& out,
              Read read) {
    // `read` is called with the reader, the list element and its place for messages, and returns a
    // T or throws. It runs before push_back, so a failed entry leaves `out` untouched.
    ReadEntry(reader, [&] {
        const json& list = reader.Array(file, key, "");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadEntry(reader,
                      [&] { out.push_back(read(reader, list[i], reader.Where("", key, i))); });
        }
    });
}

}  // namespace

// ---- The whole catalogue -----------------------------------------------------------------

TattooConfig ContentCatalogue::LoadTattoos(engine::Resources& resources, const std::string& path,
                                           std::vector<std::string>& errors) {
    TattooConfig config;
    // The extension is only for the reader's messages; ReadFile gets the bare resource path,
    // \"tattoos\" and not \"tattoos.json\".
    CatalogueReader reader(path + ".json", resources, errors);
    std::shared_ptr<const json> file = ReadFile(resources, path, reader);
    if (!file) return config;
    ReadGroups(reader, *file, "tattoos", config.tattoos);
    ReadGroups(reader, *file, "seasonTattoos", config.seasonTattoos);
    // The VIP group is a single object, not a list, so it needs its own ReadEntry. If it fails,
    // vipTattoos stays as constructed and the groups read above are kept.
    ReadEntry(reader, [&] {
        config.vipTattoos = ReadGroup(reader, reader.Field(*file, "vipTattoos", ""), "vipTattoos");
    });
    return config;
}

CharactersConfig ContentCatalogue::LoadCharacters(engine::Resources& resources,
                                                  const std::string& path,
                                                  std::vector<std::string>& errors) {
    CharactersConfig config;
    CatalogueReader reader(path + ".json", resources, errors);
    std::shared_ptr<const json> file = ReadFile(resources, path, reader);
    if (!file) return config;
    // Only the two lists are filled here. availableCharacters stays empty until Init() is called
    // on the config, and the lookup by id finds nobody before that.
    ReadCharacters(reader, *file, "characters", config.characters);
    ReadCharacters(reader, *file, "vip", config.vip);
    return config;
}

TattooGunSkinConfig ContentCatalogue::LoadGunSkins(engine::Resources& resources,
                                                   const std::string& path,
                                                   std::vector<std::string>& errors) {
    TattooGunSkinConfig config;
    CatalogueReader reader(path + ".json", resources, errors);
    std::shared_ptr<const json> file = ReadFile(resources, path, reader);
    if (!file) return config;
    ReadList(reader, *file, "tattooGunSkins", config.tattooGunSkins, ReadSkin);
    return config;
}

TattooRequestConfig ContentCatalogue::LoadRequests(engine::Resources& resources,
                                                   const std::string& path,
                                                   std::vector<std::string>& errors) {
    TattooRequestConfig config;
    CatalogueReader reader(path + ".json", resources, errors);
    std::shared_ptr<const json> file = ReadFile(resources, path, reader);
    if (!file) return config;
    // Each list of lines is read on its own, so a missing one leaves the other two and the
    // requests intact.
    ReadLines(reader, *file, "perfectResponses", config.perfectResponses);
    ReadLines(reader, *file, "goodResponses", config.goodResponses);
    ReadLines(reader, *file, "badResponses", config.badResponses);
    ReadList(reader, *file, "tattoos", config.tattoos, ReadRequest);
    return config;
}

// The four loads do not depend on one another, and one that fails does not stop the next. They
// share one error list, which they fill in the order of the calls.
ContentCatalogue ContentCatalogue::Load(engine::Resources& resources) {
    ContentCatalogue catalogue;
    catalogue.tattooConfig = LoadTattoos(resources, "tattoos", catalogue.errors);
    catalogue.charactersConfig = LoadCharacters(resources, "characters", catalogue.errors);
    catalogue.gunSkinConfig = LoadGunSkins(resources, "gunskins", catalogue.errors);
    catalogue.requestConfig = LoadRequests(resources, "requests", catalogue.errors);
    return catalogue;
}
