/*
 * Exercises the asset loader against a small folder tree written to disk for each test: path
 * conversion, the cache of textures, sprites, catalogues and bytes, the refusal of bad paths, and
 * the prefetch that decodes pictures ahead. A picture goes from its file, by way of a prefetch or
 * directly, into the cache at its first load, and later requests share that object until an unload
 * or a new root. Errors are counted as log lines, because the loader reports a failure by an empty
 * pointer and one line, while prefetching stays silent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/gfx/Png.h"
#include "engine/storage/ErrorLines.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

using storagetest::ErrorLines;
using storagetest::TempFolder;

// The last folder named exactly "Resources" counts: "A/Resources/B/Resources/Guns/gold.png" gives
// "Guns/gold", while "MyResources" does not match and gives an empty path. Only the last dot of
// the file name starts an extension, so "rose.final.png" keeps ".final" and the dot in the folder
// "v1.2" cuts nothing. The name comes from the last path part even when there is no Resources
// folder.
TEST(ResourcePath, AssetPathBecomesThePathAfterResourcesWithoutExtension) {
    struct Case {
        const char* asset;
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"Art/Resources/Tattoos/rose_02.png", "Tattoos/rose_02", "rose_02"},
        {"Resources/skull.png", "skull", "skull"},
        {"A/Resources/B/Resources/Guns/gold.png", "Guns/gold", "gold"},
        {"Art/Resources/v1.2/rose", "v1.2/rose", "rose"},
        {"Art/Resources/Tattoos/rose.final.png", "Tattoos/rose.final", "rose.final"},
        {"Art\\Resources\\Tattoos\\rose_02.png", "Tattoos/rose_02", "rose_02"},
        {"Art/MyResources/rose.png", "", "rose"},
        {"Art/Tattoos/rose.png", "", "rose"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourcePathFromAssetPath(c.asset), c.path) << c.asset;
        EXPECT_EQ(ResourceNameFromAssetPath(c.asset), c.name) << c.asset;
    }
}

// GoogleTest builds a new fixture object for each test, so neither cached objects nor changed
// files carry over from one test to the next.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.Path() / "Resources" / "Tattoos");
        std::filesystem::create_directories(root.Path() / "config");
        Texture picture(4, 3);
        // The marked pixel is the last column and last row of the 4 x 3 picture, so a load that
        // mixes up width and height or drops an edge shows in the checks.
        picture.SetPixel32(3, 2, {10, 20, 30, 255});
        ASSERT_TRUE(WritePngFile(picture, root.Path() / "Resources" / "Tattoos" / "rose_02.png"));
        // A correct PNG signature followed by plain text: the file exists and begins like a
        // picture, so the failure has to come from decoding it.
        Write("Resources/Tattoos/broken.png", "\x89PNG\r\n\x1a\nthis is not a picture");
        Write("config/tattoos.json", R"({"groups": [{"starsRequired": 3}]})");
        // Cut off inside the array, so the file is found and read but does not parse.
        Write("config/bad.json", R"({"groups": [)");
        Write("sound/tap.wav", "RIFF....WAVE");
    }

    // Makes missing parent folders and replaces an existing file. Binary mode keeps line-ending
    // bytes as given, and the temporary stream closes at the end of its statement, so the content
    // is on disk before a test loads it.
    void Write(const std::string& relative, const std::string& content) {
        std::filesystem::path file = root.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Declared before the loader, which takes its path from it: members are built in this order
    // and destroyed in reverse. The loader therefore exists before SetUp has written any file.
    TempFolder root;
    Resources resources{root.Path()};
};

TEST_F(ResourcesTest, LoadsATextureByPathUnderResources) {
    std::shared_ptr<Texture> texture = resources.LoadTexture("Tattoos/rose_02");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "rose_02");
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->GetPixel32(3, 2), (Color32{10, 20, 30, 255}));
}

TEST_F(ResourcesTest, SecondRequestSharesTheCachedObjectUntilUnloaded) {
    std::shared_ptr<Texture> first = resources.LoadTexture("Tattoos/rose_02");
    // Comparing shared pointers compares addresses, so this asks for the very same object, not an
    // equal picture.
    EXPECT_EQ(resources.LoadTexture("Tattoos/rose_02"), first);
    EXPECT_TRUE(resources.IsLoaded("Tattoos/rose_02"));

    EXPECT_TRUE(resources.Unload("Tattoos/rose_02"));
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
    EXPECT_FALSE(resources.Unload("Tattoos/rose_02"));
    std::shared_ptr<Texture> again = resources.LoadTexture("Tattoos/rose_02");
    ASSERT_TRUE(again);
    // Meaningful because the first texture is still held: its address cannot be reused for the new
    // one.
    EXPECT_NE(again, first);
    // A holder keeps its copy after the unload.
    EXPECT_EQ(first->GetPixel32(3, 2), (Color32{10, 20, 30, 255}));
}

TEST_F(ResourcesTest, SpriteWrapsTheSharedTextureWithCentrePivotAndHundredPixelsPerUnit) {
    std::shared_ptr<Sprite> sprite = resources.LoadSprite("Tattoos/rose_02");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, resources.LoadTexture("Tattoos/rose_02"));
    EXPECT_EQ(sprite->rect, (RectInt{0, 0, 4, 3}));
    EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
    EXPECT_EQ(sprite->name, "rose_02");
    // The sprite is cached as well as its texture; a second request does not build a new wrapper.
    EXPECT_EQ(resources.LoadSprite("Tattoos/rose_02"), sprite);
}

TEST_F(ResourcesTest, LoadsCataloguesAndBytes) {
    // A catalogue is asked for by its name in the config folder without ".json", whereas raw bytes
    // need the path from the root with its extension.
    std::shared_ptr<const nlohmann::json> catalogue = resources.LoadJson("tattoos");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ((*catalogue)["groups"][0]["starsRequired"], 3);
    EXPECT_EQ(resources.LoadJson("tattoos"), catalogue);

    std::shared_ptr<const std::vector<uint8_t>> bytes = resources.LoadBytes("sound/tap.wav");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "RIFF....WAVE");
    EXPECT_EQ(resources.LoadBytes("sound/tap.wav"), bytes);
}

TEST_F(ResourcesTest, FailuresGiveNothingAndLogOneLineNamingTheFile) {
    // The loaders return different pointer types, so each case wraps its call in a function that
    // only says whether something came back; the last field is text the log line must contain.
    struct Case {
        const char* what;
        std::function<bool()> loaded;
        const char* inLine;
    };
    const Case cases[] = {
        {"missing picture", [&] { return resources.LoadTexture("Tattoos/none") != nullptr; },
         "Tattoos/none"},
        {"missing sprite", [&] { return resources.LoadSprite("Tattoos/none") != nullptr; },
         "Tattoos/none"},
        {"corrupt picture", [&] { return resources.LoadTexture("Tattoos/broken") != nullptr; },
         "broken.png"},
        {"corrupt sprite", [&] { return resources.LoadSprite("Tattoos/broken") != nullptr; },
         "broken.png"},
        {"missing catalogue", [&] { return resources.LoadJson("none") != nullptr; }, "none.json"},
        {"malformed catalogue", [&] { return resources.LoadJson("bad") != nullptr; }, "bad.json"},
        {"missing file", [&] { return resources.LoadBytes("sound/none.wav") != nullptr; },
         "sound/none.wav"},
        {"empty path", [&] { return resources.LoadTexture("") != nullptr; }, "empty"},
        {"absolute path", [&] { return resources.LoadBytes("/etc/hostname") != nullptr; },
         "/etc/hostname"},
        {"path leaving the root",
         [&] { return resources.LoadJson("../config/tattoos") != nullptr; }, "../config/tattoos"},
        {"path leaving the root midway",
         [&] {
             // From Resources this climbs to the root and comes back to the real rose_02.png. The
             // file exists, so the refusal must come from the path itself.
             return resources.LoadTexture("Tattoos/../../Resources/Tattoos/rose_02") != nullptr;
         },
         "leaves"},
    };
    for (const Case& c : cases) {
        // Twice: failures are not cached, so the second attempt reads and logs again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new collector for each attempt, so the count of one is per load and not a running
            // total.
            ErrorLines errors;
            EXPECT_FALSE(c.loaded()) << c.what;
            ASSERT_EQ(errors.lines.size(), 1u) << c.what;
            EXPECT_NE(errors.lines[0].find(c.inLine), std::string::npos) << errors.lines[0];
        }
    }
    EXPECT_FALSE(resources.IsLoaded("Tattoos/broken"));
}

TEST_F(ResourcesTest, FileThatAppearsAfterAFailedLoadIsFound) {
    EXPECT_FALSE(resources.LoadBytes("sound/late.wav"));
    Write("sound/late.wav", "late");
    EXPECT_TRUE(resources.LoadBytes("sound/late.wav"));
}

TEST_F(ResourcesTest, NoRootMeansNothingLoads) {
    Resources unrooted;
    ErrorLines errors;
    EXPECT_FALSE(unrooted.LoadTexture("Tattoos/rose_02"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("no assets folder"), std::string::npos) << errors.lines[0];
}

TEST_F(ResourcesTest, UnloadAllAndSetRootForgetEverything) {
    // Held on purpose: UnloadAll must drop the cache entry even while somebody still uses the
    // texture.
    auto texture = resources.LoadTexture("Tattoos/rose_02");
    resources.LoadJson("tattoos");
    resources.UnloadAll();
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
    EXPECT_FALSE(resources.IsLoaded("tattoos"));

    resources.LoadTexture("Tattoos/rose_02");
    TempFolder other;
    resources.SetRoot(other.Path());
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
    ErrorLines errors;
    EXPECT_FALSE(resources.LoadTexture("Tattoos/rose_02"));
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(ResourcesTest, PrefetchedPictureIsDecodedAheadAndTakenAtItsFirstLoad) {
    ErrorLines errors;
    // True means the request was accepted, not that the picture is decoded.
    EXPECT_TRUE(resources.Prefetch("Tattoos/rose_02"));
    EXPECT_TRUE(resources.IsPrefetched("Tattoos/rose_02"));
    // A prefetch is not a load: the cache, which the game can see, is unchanged.
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
    // Asked again while on its way: still one picture.
    EXPECT_TRUE(resources.Prefetch("Tattoos/rose_02"));

    // Nothing waits for the worker here, so the load has to give the right picture whether
    // decoding has finished or not.
    std::shared_ptr<Texture> texture = resources.LoadTexture("Tattoos/rose_02");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "rose_02");
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->GetPixel32(3, 2), (Color32{10, 20, 30, 255}));
    EXPECT_FALSE(resources.IsPrefetched("Tattoos/rose_02"));
    EXPECT_TRUE(resources.IsLoaded("Tattoos/rose_02"));
    EXPECT_EQ(resources.LoadSprite("Tattoos/rose_02")->texture, texture);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ResourcesTest, APictureWantedSoonIsPrefetchedLikeAnyOtherAndHurryingItKeepsOnePicture) {
    ErrorLines errors;
    // Already on its way: moved up, still one picture.
    EXPECT_TRUE(resources.Prefetch("Tattoos/rose_02"));
    EXPECT_TRUE(resources.PrefetchSoon("Tattoos/rose_02"));
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
    std::shared_ptr<Texture> texture = resources.LoadTexture("Tattoos/rose_02");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel32(3, 2), (Color32{10, 20, 30, 255}));
    EXPECT_FALSE(resources.IsPrefetched("Tattoos/rose_02"));
    // Cached already: nothing to do.
    EXPECT_TRUE(resources.PrefetchSoon("Tattoos/rose_02"));
    // The true result above meant only that the picture is available; no new prefetch was started
    // for it.
    EXPECT_FALSE(resources.IsPrefetched("Tattoos/rose_02"));
    EXPECT_EQ(resources.LoadTexture("Tattoos/rose_02"), texture);
    // Refused as a prefetch is.
    EXPECT_FALSE(resources.PrefetchSoon("Tattoos/none"));
    EXPECT_FALSE(resources.PrefetchSoon("../Resources/Tattoos/rose_02"));
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ResourcesTest, PrefetchFailuresAreSaidByTheLoadAsWithoutPrefetch) {
    ErrorLines quiet;
    // Accepted although the content is corrupt: the request does not wait for decoding, so a bad
    // picture shows only at its load.
    EXPECT_TRUE(resources.Prefetch("Tattoos/broken"));
    // These are turned down at the call itself. The path with ".." leads to an existing picture,
    // and the last one names a missing file.
    for (const char* refused : {"", "/etc/hostname", "../Resources/Tattoos/rose_02",
                                "Tattoos/none"}) {
        EXPECT_FALSE(resources.Prefetch(refused)) << refused;
        EXPECT_FALSE(resources.IsPrefetched(refused)) << refused;
    }
    EXPECT_FALSE(Resources().Prefetch("Tattoos/rose_02"));
    EXPECT_TRUE(quiet.lines.empty());

    // The worker wrote nothing; the load on the frame loop writes the one usual line.
    ErrorLines errors;
    EXPECT_FALSE(resources.LoadTexture("Tattoos/broken"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("broken.png"), std::string::npos) << errors.lines[0];
    EXPECT_FALSE(resources.IsLoaded("Tattoos/broken"));
}

TEST_F(ResourcesTest, UnloadForgetsAPrefetchSoTheNextLoadReadsTheFileAgain) {
    Texture other(2, 2);
    // Unload answers true for a picture that was only prefetched, never loaded.
    const std::function<void()> forgets[] = {
        [&] { EXPECT_TRUE(resources.Unload("Tattoos/rose_02")); },
        [&] { resources.UnloadAll(); },
    };
    for (const auto& forget : forgets) {
        // Written anew on each pass, since the pass before left the 2 x 2 picture in its place.
        ASSERT_TRUE(WritePngFile(Texture(4, 3), root.Path() / "Resources/Tattoos/rose_02.png"));
        EXPECT_TRUE(resources.Prefetch("Tattoos/rose_02"));
        forget();
        EXPECT_FALSE(resources.IsPrefetched("Tattoos/rose_02"));
        // Replaced only after the prefetch is forgotten. The old picture is 4 wide and the new one
        // 2, so a width of 2 proves the load did not take the earlier decode.
        ASSERT_TRUE(WritePngFile(other, root.Path() / "Resources/Tattoos/rose_02.png"));
        std::shared_ptr<Texture> texture = resources.LoadTexture("Tattoos/rose_02");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 2);
        // Empties the cache for the next pass; a picture still cached would give its prefetch
        // nothing to do.
        resources.UnloadAll();
    }
}

TEST_F(ResourcesTest, ManyPrefetchesEachReachTheirLoadAndUntakenOnesDieWithTheLoader) {
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i) {
        // Each picture identifies itself: number 6 is 7 pixels wide with red 6 in its last column,
        // so a result handed to the wrong path is noticed.
        Texture picture(i + 1, 1);
        picture.SetPixel32(i, 0, {static_cast<uint8_t>(i), 0, 0, 255});
        paths.push_back("Tattoos/many_" + std::to_string(i));
        ASSERT_TRUE(WritePngFile(picture, root.Path() / "Resources" / (paths.back() + ".png")));
    }
    {
        Resources loader(root.Path());
        loader.Prefetch(paths);
        // Takes the twelve even pictures and leaves the twelve odd ones waiting.
        for (int i = 0; i < 24; i += 2) {
            std::shared_ptr<Texture> texture = loader.LoadTexture(paths[static_cast<size_t>(i)]);
            ASSERT_TRUE(texture) << i;
            EXPECT_EQ(texture->width(), i + 1);
            EXPECT_EQ(texture->GetPixel32(i, 0).r, i);
        }
        EXPECT_TRUE(loader.IsPrefetched(paths[1]));
        // Moved with its worker; the odd ones are left untaken when it goes.
        Resources moved(std::move(loader));
        EXPECT_TRUE(moved.IsPrefetched(paths[1]));
        // Picture 1 is 2 wide and comes from the moved loader. The other eleven odd pictures are
        // still untaken when the scope ends, so destruction has to cope with them.
        EXPECT_EQ(moved.LoadTexture(paths[1])->width(), 2);
    }
}

}  // namespace
}  // namespace engine
