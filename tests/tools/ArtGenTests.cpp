// artgen on small pictures written into a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tools/artgen/ArtGen.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/PngIo.h"

namespace fs = std::filesystem;

namespace artgen {
namespace {

// Gives each test its own folder tree: art and config hold the inputs, and out receives whatever
// Generate writes. Tests compare the result of Generate with an exact number because it counts
// failed pictures and catalogues instead of returning a plain success flag.
class ArtGenFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps test processes running at the same time from working in, and
        // deleting, the same folder.
        root = fs::temp_directory_path() / ("artgen-test-" + std::to_string(rd()));
        fs::create_directories(root / "art" / "Tattoos" / "Test");
        fs::create_directories(root / "art" / "UI");
        fs::create_directories(root / "config");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the text is flushed and the file closed before the next
    // statement runs Generate. A stream does not create folders, so the parent must be one that
    // SetUp has made.
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }
    ArtGenOptions Options() const {
        ArtGenOptions o;
        o.srcDir = (root / "art").string();
        o.configDir = (root / "config").string();
        o.outDir = (root / "out").string();
        // Two workers, whatever the machine, so that the threaded path runs in each test.
        o.jobs = 2;
        return o;
    }
    fs::path root;
};

// A red disc with a black ring, drawn on a 256 canvas so that scaling to 512 is exercised.
const char* kTattoo = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256"
    viewBox="0 0 256 256">
  <style>.line{fill:none;stroke:#000000;stroke-width:10}</style>
  <circle class="fill" cx="128" cy="128" r="80" fill="#ff0000"/>
  <circle class="line" cx="128" cy="128" r="80"/>
</svg>)";

// The drawing doubles in size, so centre 128 becomes 256, radius 80 becomes 160 and the stroke of
// 10 becomes 20. The ring then covers radii 150 to 170, which puts the sample at 160 in the middle
// of the stroke, well away from its anti-aliased edges.
TEST_F(ArtGenFolder, TattooBecomesReferenceOutlineAndMaskAt512) {
    Write("art/Tattoos/Test/disc.svg", kTattoo);
    ASSERT_EQ(ArtGen::Generate(Options()), 0);
    fs::path base = root / "out" / "Resources" / "Tattoos" / "Test" / "disc";
    auto reference = ReadPng(base.string() + ".png");
    auto outline = ReadPng(base.string() + "_outline.png");
    auto mask = ReadPng(base.string() + "_mask.png");
    // Fatal, because the checks below dereference all three pictures.
    ASSERT_TRUE(reference && outline && mask);
    EXPECT_EQ(reference->width, 512);
    EXPECT_EQ(mask->height, 512);
    // Centre: red fill, mask colour 0, no outline. On the ring (radius 160 at 512): black,
    // mask colour 1, outline opaque. Corner: nothing.
    const uint8_t* c = reference->At(256, 256);
    EXPECT_TRUE(c[0] == 255 && c[1] == 0 && c[2] == 0 && c[3] == 255);
    EXPECT_EQ(mask->At(256, 256)[0], kMaskColors[0].r);
    EXPECT_EQ(outline->At(256, 256)[3], 0);
    const uint8_t* ring = reference->At(256 + 160, 256);
    EXPECT_TRUE(ring[0] == 0 && ring[3] == 255);
    EXPECT_EQ(mask->At(256 + 160, 256)[1], kMaskColors[1].g);
    EXPECT_EQ(outline->At(256 + 160, 256)[3], 255);
    EXPECT_EQ(reference->At(5, 5)[3], 0);
    EXPECT_EQ(mask->At(5, 5)[3], 0);
}

TEST_F(ArtGenFolder, OtherPicturesKeepTheirOwnSize) {
    Write("art/UI/button.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40">)"
                               R"(<rect width="120" height="40" fill="#336699"/></svg>)");
    ASSERT_EQ(ArtGen::Generate(Options()), 0);
    auto png = ReadPng((root / "out" / "Resources" / "UI" / "button.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 120);
    EXPECT_EQ(png->height, 40);
    // Bytes are in RGBA order, so index 2 is the blue part of #336699.
    EXPECT_EQ(png->At(60, 20)[2], 0x99);
}

// Two of the three sources fail, each for its own reason. BakeTattooFile rejects the off-palette
// one before it writes any picture, which is why not even teal.png exists, while the disc must
// still come out complete.
TEST_F(ArtGenFolder, OffPaletteTattooAndDamagedSvgFailWithoutStoppingTheRest) {
    Write("art/Tattoos/Test/teal.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">)"
          R"(<rect class="fill" x="100" y="100" width="300" height="300" fill="#208080"/>)"
          R"(<rect class="line" x="100" y="100" width="300" height="300" fill="none")"
          R"( stroke="#000" stroke-width="16"/></svg>)");
    Write("art/Tattoos/Test/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    Write("art/Tattoos/Test/disc.svg", kTattoo);
    EXPECT_EQ(ArtGen::Generate(Options()), 2);
    EXPECT_TRUE(fs::exists(root / "out" / "Resources" / "Tattoos" / "Test" / "disc_mask.png"));
    EXPECT_FALSE(fs::exists(root / "out" / "Resources" / "Tattoos" / "Test" / "teal.png"));
}

// The only shape is a fill, so the mask holds no line pixel and BakeTattooFile returns an error.
TEST_F(ArtGenFolder, TattooWithoutLinesFails) {
    Write("art/Tattoos/Test/blob.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">)"
          R"(<circle class="fill" cx="256" cy="256" r="100" fill="#ff0000"/></svg>)");
    EXPECT_EQ(ArtGen::Generate(Options()), 1);
}

// The art folder holds no SVG here, so the single failure can only come from bad.json, whose
// brackets are never closed.
TEST_F(ArtGenFolder, CataloguesAreCopiedAndMalformedOnesReported) {
    Write("config/good.json", R"({"tattoos": []})");
    Write("config/bad.json", R"({"tattoos": [)");
    EXPECT_EQ(ArtGen::Generate(Options()), 1);
    EXPECT_TRUE(fs::exists(root / "out" / "config" / "good.json"));
    EXPECT_FALSE(fs::exists(root / "out" / "config" / "bad.json"));
}

}  // namespace
}  // namespace artgen

namespace artgen {
namespace {

// The first run records its four pictures in the manifest. The second run finds no sources, so
// each recorded picture is stale and gets removed.
TEST_F(ArtGenFolder, PicturesOfADeletedSourceAreRemovedOnTheNextRun) {
    Write("art/Tattoos/Test/disc.svg", kTattoo);
    Write("art/UI/old.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8")"
          R"( height="8"/></svg>)");
    ASSERT_EQ(ArtGen::Generate(Options()), 0);
    fs::path out = root / "out" / "Resources";
    // Put into the output folder by hand, so the manifest never lists it and the second run has to
    // leave it alone.
    std::ofstream(out / "UI" / "hand_made.png") << "not artgen's";
    ASSERT_TRUE(fs::exists(out / "Tattoos" / "Test" / "disc_mask.png"));
    fs::remove(root / "art" / "Tattoos" / "Test" / "disc.svg");
    fs::remove(root / "art" / "UI" / "old.svg");
    ASSERT_EQ(ArtGen::Generate(Options()), 0);
    EXPECT_FALSE(fs::exists(out / "Tattoos" / "Test" / "disc.png"));
    EXPECT_FALSE(fs::exists(out / "Tattoos" / "Test" / "disc_outline.png"));
    EXPECT_FALSE(fs::exists(out / "Tattoos" / "Test" / "disc_mask.png"));
    EXPECT_FALSE(fs::exists(out / "UI" / "old.png"));
    EXPECT_TRUE(fs::exists(out / "UI" / "hand_made.png"));
}

}  // namespace
}  // namespace artgen
