/*
 * Checks how an item turns a stored asset path into a name and a load path, and how loading and
 * unloading behave when items share one resources object. The path test needs no files; the others
 * run on a fixture that adds one picture with red value 10 and points the resources at its folder.
 * A single pixel then tells which version of the file a load returned, and pointer comparison
 * tells whether two loads gave the same object.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/assets/Resources.h"
#include "game/content/DynamicGameObejct.h"
#include "game/content/DynamicSprite.h"
#include "game/content/TattooData.h"

namespace {

struct PathCase {
    const char* path;
    const char* name;
    // Empty when the path has no Resources folder; the name is still cut out then, as "rose" is
    // from Art/Tattoos/rose.png.
    const char* resourcePath;
};

TEST(DynamicResourcesItem, NameAndResourcePathFollowTheResourcesFolder) {
    const PathCase cases[] = {
        {"Art/Resources/Tattoos/rose_02.png", "rose_02", "Tattoos/rose_02"},
        {"Resources/Tattoos/Flash/rose.png", "rose", "Tattoos/Flash/rose"},
        // Only the last Resources folder counts, and only the file's extension is cut.
        {"Resources/Old/Resources/v1.2/heart.final.png", "heart.final", "v1.2/heart.final"},
        {"Art/Tattoos/rose.png", "rose", ""},
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        DynamicSprite item(c.path);
        EXPECT_EQ(item.Name(), c.name) << c.path;
        EXPECT_EQ(item.ResourcePath(), c.resourcePath) << c.path;
    }
}

class ResourcesItemLoading : public ::testing::Test {
protected:
    void SetUp() override {
        assets.AddPicture("Tattoos/rose_02", 10);
        resources.SetRoot(assets.Root());
    }
    // Declared before resources and so destroyed after it, which keeps the folder object alive for
    // as long as the resources that read from it.
    TestAssetFolder assets;
    engine::Resources resources;
};

TEST_F(ResourcesItemLoading, LoadReadsThePictureAtTheResourcePathOnce) {
    DynamicSprite rose("Art/Resources/Tattoos/rose_02.png", &resources);
    std::shared_ptr<engine::Sprite> first = rose.Load();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture->GetPixel32(0, 0).r, 10);
    EXPECT_TRUE(resources.IsLoaded("Tattoos/rose_02"));
    EXPECT_EQ(rose.Load(), first);
    EXPECT_EQ(rose.obj(), first);
}

TEST_F(ResourcesItemLoading, CopiesShareTheLoadedPictureAndItsRelease) {
    TattooData catalogueEntry;
    catalogueEntry.tattoo = DynamicSprite("Resources/Tattoos/rose_02.png", &resources);
    // Copied before the first load, so the copies can agree only through state they share, not
    // through a loaded pointer copied along.
    TattooData inMessage = catalogueEntry;

    ASSERT_TRUE(inMessage.tattoo.Load());
    EXPECT_EQ(catalogueEntry.tattoo.obj(), inMessage.tattoo.obj());

    EXPECT_TRUE(catalogueEntry.tattoo.Unload());
    EXPECT_FALSE(inMessage.tattoo.obj());
    EXPECT_FALSE(resources.IsLoaded("Tattoos/rose_02"));
}

TEST_F(ResourcesItemLoading, UnloadThenLoadReadsTheFileAgain) {
    DynamicGameObejct gun("Resources/Tattoos/rose_02.png", &resources);
    std::shared_ptr<engine::Sprite> before = gun.Load();
    ASSERT_TRUE(before);
    assets.AddPicture("Tattoos/rose_02", 99);
    EXPECT_EQ(gun.Load()->texture->GetPixel32(0, 0).r, 10) << "a held picture is kept";

    EXPECT_TRUE(gun.Unload());
    std::shared_ptr<engine::Sprite> after = gun.Load();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->texture->GetPixel32(0, 0).r, 99);
    EXPECT_EQ(before->texture->GetPixel32(0, 0).r, 10) << "the old holder keeps its copy";
}

TEST_F(ResourcesItemLoading, NothingToLoadGivesNothing) {
    LogCapture log;
    DynamicSprite empty("", &resources);
    EXPECT_FALSE(empty.Load());
    EXPECT_TRUE(empty.Unload());
    EXPECT_TRUE(log.errors.empty()) << "an empty path is no error";

    DynamicSprite missing("Resources/Tattoos/gone.png", &resources);
    EXPECT_FALSE(missing.Load());
    DynamicSprite unbound("Resources/Tattoos/rose_02.png");
    EXPECT_FALSE(unbound.Load());
    EXPECT_TRUE(unbound.Load(resources)) << "an explicit source binds it";
    // The log was still empty after the first item, so both errors come from the missing file and
    // the item with no source.
    EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
