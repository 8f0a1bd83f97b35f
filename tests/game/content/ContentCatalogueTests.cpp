/*
 * Builds small JSON catalogues and two-by-two pictures in a temporary asset folder, loads them
 * through ContentCatalogue, and checks both the configs that come back and the error lines. The
 * fixture keeps a valid tattoo catalogue in memory; a test edits that JSON first and then calls
 * Load, which writes it to disk and parses it. The tests pin down how far damage spreads: a bad
 * entry costs that entry, a bad group that group, and an unparsable file its own config. The last
 * test reads the built assets instead of the temporary folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ContentTestSupport.h"
#include "engine/assets/Resources.h"
#include "game/content/ContentCatalogue.h"

namespace {

using nlohmann::json;

// The catalogue stores a path with its folder and extension, while the loaded picture is known
// without them: "Resources/Tattoos/d_mask.png" comes back as "Tattoos/d_mask".
json PictureEntry(const std::string& resourcePath) {
    return {{"path", "Resources/" + resourcePath + ".png"}};
}

json Tattoo(const std::string& name) {
    return {{"tattoo", PictureEntry("Tattoos/" + name)},
            {"outline", PictureEntry("Tattoos/" + name + "_outline")},
            {"mask", PictureEntry("Tattoos/" + name + "_mask")},
            {"gunWidthSelection", "Big"},
            {"baseColorSelection", "Aqua"}};
}

// One page of five tattoos, one seasonal page, a VIP page of one.
class TattooCatalogueLoading : public ::testing::Test {
protected:
    // Every picture a catalogue entry names must exist before loading, since a missing one is
    // reported as an error. Nine names with three suffixes give 27 files.
    void SetUp() override {
        for (const char* name : {"star", "fill", "a", "b", "c", "d", "e", "snow", "crown"}) {
            for (const char* suffix : {"", "_outline", "_mask"})
                assets.AddPicture(std::string("Tattoos/") + name + suffix);
        }
        json page = Group("Flash", {"a", "b", "c", "d", "e"});
        // The braces around page make an array of one group, which is why tests reach it as
        // catalogue["tattoos"][0]. The VIP page is a single group object, not an array.
        catalogue = {{"tattoos", {page}},
                     {"seasonTattoos", {Group("Seasonal", {"snow"})}},
                     {"vipTattoos", Group("VIP", {"crown"})}};
        resources.SetRoot(assets.Root());
    }
    static json Group(const std::string& name, std::vector<std::string> tattoos) {
        // Starting from an explicit array matters for a group without tattoos: a default json
        // value would stay null instead of becoming an empty list.
        json list = json::array();
        for (const std::string& t : tattoos) list.push_back(Tattoo(t));
        return {{"name", name},
                {"starsRequired", 12.5},
                {"firstOnBoardingTattoo", Tattoo("star")},
                {"fillOnBoardingTattoo", Tattoo("fill")},
                {"tattoos", list}};
    }
    // Writes the catalogue as it stands at the time of the call, so edits must come first. The
    // error list is not emptied here; a test that loads repeatedly has to clear it.
    TattooConfig Load() {
        assets.WriteCatalogue("tattoos", catalogue);
        return ContentCatalogue::LoadTattoos(resources, "tattoos", errors);
    }

    // Declared first and so destroyed last: the folder is still on disk while the resources that
    // read from it are torn down.
    TestAssetFolder assets;
    engine::Resources resources;
    json catalogue;
    std::vector<std::string> errors;
};

TEST_F(TattooCatalogueLoading, ReadsEveryGroupWithItsTattoosBoundToTheResources) {
    TattooConfig config = Load();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(config.tattoos.size(), 1u);
    const TattooGroupConfig& page = config.tattoos[0];
    EXPECT_EQ(page.name, "Flash");
    EXPECT_FLOAT_EQ(page.StarsRequired(), 12.5f);
    ASSERT_EQ(page.Count(), 5);
    TattooData d = page.GetTattoo(3, false, 0);
    EXPECT_EQ(d.tattoo.Name(), "d");
    EXPECT_EQ(d.mask.ResourcePath(), "Tattoos/d_mask");
    EXPECT_EQ(d.gunWidthSelection, GunWidth::Big);
    EXPECT_EQ(d.baseColorSelection, ColorSelection::Aqua);
    EXPECT_TRUE(d.outline.Load()) << "loads with no argument";
    // The same index 3 with the flag set gives the first onboarding tattoo instead of "d".
    EXPECT_EQ(page.GetTattoo(3, true, 0).tattoo.Name(), "star");
    EXPECT_EQ(config.seasonTattoos.at(0).GetTattoo(0, false, 0).tattoo.Name(), "snow");
    EXPECT_EQ(config.GetVIPTattoo().GetTattoo(0, false, 0).tattoo.Name(), "crown");
}

TEST_F(TattooCatalogueLoading, ABrokenTattooIsOneErrorNamingFileAndEntryAndTheRestLoads) {
    // One way to damage a tattoo entry in place, with the text its error must contain.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* expected;  // in the error line
    };
    const Case cases[] = {
        {"missing picture",
         [](json& t) { t["mask"] = PictureEntry("Tattoos/nowhere"); },
         "tattoos[0] 'Flash'.tattoos[2].mask: no picture 'Tattoos/nowhere'"},
        {"unknown colour", [](json& t) { t["baseColorSelection"] = "Teal"; },
         "tattoos[0] 'Flash'.tattoos[2].baseColorSelection: unknown value 'Teal'"},
        {"width by number", [](json& t) { t["gunWidthSelection"] = 1; },
         "tattoos[2].gunWidthSelection: not a text"},
        {"no Resources folder", [](json& t) { t["tattoo"] = {{"path", "Art/c.png"}}; },
         "tattoos[2].tattoo: 'Art/c.png' has no Resources folder"},
        {"missing field", [](json& t) { t.erase("outline"); }, "tattoos[2].outline: missing"},
    };
    for (const Case& c : cases) {
        // Rebuilds the catalogue, because the previous case left its damage in it. Each case must
        // start with exactly one broken entry.
        SetUp();
        errors.clear();
        c.breakIt(catalogue["tattoos"][0]["tattoos"][2]);
        LogCapture log;
        TattooConfig config = Load();
        // Stops the test on any other count, as the checks below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.what;
        // Each problem must reach both the caller's list and the log, with the same text.
        EXPECT_EQ(log.errors, errors) << c.what;
        EXPECT_NE(errors[0].find("tattoos.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        ASSERT_EQ(config.tattoos.size(), 1u) << c.what;
        EXPECT_EQ(config.tattoos[0].Count(), 4) << c.what;
        // Entry 2, "c", is dropped and the later ones move up, so index 2 now holds "d" and the
        // count falls from 5 to 4.
        EXPECT_EQ(config.tattoos[0].GetTattoo(2, false, 0).tattoo.Name(), "d") << c.what;
        EXPECT_EQ(config.GetVIPTattoo().Count(), 1) << c.what;
    }
}

TEST_F(TattooCatalogueLoading, AnEmptyPathIsNoPictureAndNoError) {
    catalogue["tattoos"][0]["tattoos"][1]["outline"] = {{"path", ""}};
    TattooConfig config = Load();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(config.tattoos[0].GetTattoo(1, false, 0).outline.Load());
}

TEST_F(TattooCatalogueLoading, AGroupWithoutTattoosOrStarsIsLeftOut) {
    catalogue["tattoos"].push_back(Group("Empty", {}));
    json noStars = Group("NoStars", {"a"});
    noStars.erase("starsRequired");
    catalogue["tattoos"].push_back(noStars);
    TattooConfig config = Load();
    // Errors follow file order: the empty group was appended before the one without stars.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Empty': no tattoo to play"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'NoStars'.starsRequired: missing"), std::string::npos)
        << errors[1];
    EXPECT_EQ(config.tattoos.size(), 1u);
}

TEST(ContentCatalogue, AFileThatDoesNotParseLeavesItsConfigEmptyAndTheOthersLoad) {
    TestAssetFolder assets;
    assets.AddPicture("Guns/Models/TG_01");
    assets.AddPicture("Guns/Icons/TG_01");
    // The explicit std::string selects the raw-text overload; a bare literal would convert equally
    // well to json and make the call ambiguous. This text is cut off mid-object, while the next
    // one is valid JSON of the wrong kind.
    assets.WriteCatalogue("tattoos", std::string("{\"tattoos\": [ {\"name\": "));
    assets.WriteCatalogue("requests", std::string("[1, 2]"));
    json skin = {{"skin", PictureEntry("Guns/Models/TG_01")}, {"name", "THE NOOB"},
                 {"skinIcon", "Guns/Icons/TG_01"},       {"unlockType", "Gift"},
                 {"price", 0},                           {"adsToUnlock", 2}};
    // Differs from the good skin only in its name and in an icon that has no file, so the error
    // can only come from the icon.
    json missingIcon = skin;
    missingIcon["name"] = "GHOST";
    missingIcon["skinIcon"] = "Guns/Icons/TG_99";
    assets.WriteCatalogue("gunskins", json{{"tattooGunSkins", {skin, missingIcon}}});
    engine::Resources resources(assets.Root());

    LogCapture log;
    ContentCatalogue content = ContentCatalogue::Load(resources);
    EXPECT_TRUE(content.tattooConfig.Tattoos().empty());
    // No characters catalogue was written, so this covers a file that is absent.
    EXPECT_TRUE(content.charactersConfig.characters.empty());
    EXPECT_TRUE(content.requestConfig.tattoos.empty());
    ASSERT_EQ(content.gunSkinConfig.Count(), 1);
    TattooSkinData noob = content.gunSkinConfig.GetSkin("THE NOOB");
    EXPECT_EQ(noob.unlockType, UnlockType::Gift);
    EXPECT_EQ(noob.adsToUnlock, 2);
    EXPECT_EQ(noob.skinIcon.Name(), "TG_01");
    EXPECT_TRUE(noob.skin.Load());
    EXPECT_TRUE(noob.skinIcon.Load());

    auto mentions = [&](const std::string& text) {
        for (const std::string& line : content.errors)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("tattoos.json: the catalogue did not load"));
    EXPECT_TRUE(mentions("characters.json: the catalogue did not load"));
    EXPECT_TRUE(mentions("requests.json: the catalogue is not a JSON object"));
    EXPECT_TRUE(mentions("gunskins.json: tattooGunSkins[1] 'GHOST'.skinIcon: no picture"));
    // Together with the four matches above, this count rules out any further error, whatever the
    // order.
    EXPECT_EQ(content.errors.size(), 4u);
}

TEST(ContentCatalogue, TheBuiltCataloguesLoadWithoutAnError) {
    engine::Resources resources(VR_ASSET_DIR);
    ContentCatalogue content = ContentCatalogue::Load(resources);
    // Reports each error line as its own failure without stopping, so one run lists them all.
    for (const std::string& line : content.errors) ADD_FAILURE() << line;
    EXPECT_GE(content.tattooConfig.Tattoos().size(), 1u);
    EXPECT_GE(content.tattooConfig.GetVIPTattoo().Count(), 1);
    EXPECT_GE(content.charactersConfig.characters.size(), 2u);
    EXPECT_GE(content.charactersConfig.vip.size(), 1u);
    EXPECT_TRUE(content.charactersConfig.Init());
    EXPECT_GE(content.gunSkinConfig.Count(), 1);
    EXPECT_GE(content.requestConfig.Count(), 1);
    EXPECT_FALSE(content.requestConfig.perfectResponses.empty());
    TattooData first = content.tattooConfig.Tattoos()[0].GetTattoo(0, false, 0);
    std::shared_ptr<engine::Sprite> sprite = first.tattoo.Load();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 512);
}

}  // namespace
