/*
 * Tries the include checker on the real source tree and on tiny trees written to a temporary
 * folder. The first two tests hold the real tree and the layer table against each other in both
 * directions. The rest use LayerFixture, which gives each test an empty root, fills it through
 * Write and deletes it afterwards. Describe turns the violations into text, so that a failed
 * expectation shows what was found.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/layers/IncludeLayers.h"

namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<layers::Violation>& found) {
    std::string text;
    for (const auto& v : found) text += v.file + ":" + std::to_string(v.line) + ": " + v.reason + "\n";
    return text;
}

TEST(IncludeLayers, TheSourcesIncludeNothingAgainstTheOrder) {
    // VR_SOURCE_DIR must name the folder that holds the layers. The checker skips a top folder
    // that does not exist, so a wrong path would pass here; the next test is what catches it.
    const std::vector<layers::Violation> found = layers::CheckIncludes(VR_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// The checker looks up the folders it meets and never notices a row whose folder is gone, so stale
// rows are caught here.
TEST(IncludeLayers, EveryFolderOfTheTableExists) {
    const fs::path root = VR_SOURCE_DIR;
    for (const auto& [layer, rows] :
         {std::pair{"engine", &layers::kEngineFolders}, std::pair{"game", &layers::kGameFolders}})
        for (const auto& row : *rows)
            for (const std::string& folder : row)
                EXPECT_TRUE(fs::is_directory(root / layer / folder)) << layer << "/" << folder;
    // Covers the layers without folder rows too: frontend, tools and app.
    for (const auto& row : layers::kLayers)
        for (const std::string& layer : row) EXPECT_TRUE(fs::is_directory(root / layer)) << layer;
}

// A small tree of one-line sources, checked as the real one is.
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the fixtures within one process.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("vr-layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Parent folders come first because a file stream does not create them. The temporary stream
    // closes at the end of its statement, so the text is on disk before the checker reads it.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }

    fs::path root;
};

struct EdgeCase {
    const char* file;
    const char* text;
    const char* reason;  // empty for an include the order allows
    int line = 1;        // 0 where the file itself has no place
};

TEST_F(LayerFixture, EachIncludeIsJudgedByTheRowsOfItsFolders) {
    // With rows counted from 0, game/scenes on 9 may include game/hub on 8, while game/studio on 5
    // may not include game/economy on 6. game/base and frontend are compared as layers, and both
    // are on row 1.
    const EdgeCase cases[] = {
        {"engine/core/A.cpp", "#include \"engine/math/Vector.h\"\n", ""},
        {"engine/core/A.cpp", "#include \"engine/core/Log.h\"\n", ""},
        {"game/drawing/A.cpp", "#include \"engine/sdk/AdMediation.h\"\n", ""},
        {"game/scenes/A.cpp", "#include \"game/hub/GameManager.h\"\n", ""},
        {"app/A.cpp", "#include \"frontend/Window.h\"\n", ""},
        {"frontend/A.cpp", "#include <SDL.h>\n", ""},
        {"tests/frontend/A.cpp", "#include <SDL2/SDL.h>\n", ""},
        {"game/drawing/A.cpp", "#include <nlohmann/json.hpp>\n", ""},
        // Only a directive counts, not a mention in a comment.
        {"game/drawing/A.cpp", "// #include \"game/studio/Character.h\"\n", ""},
        {"engine/math/A.h", "#include \"engine/core/Log.h\"\n",
         "engine/math includes engine/core above it (engine/core/Log.h)"},
        {"engine/storage/A.cpp", "  #  include \"engine/audio/AudioClip.h\"\n",
         "engine/storage includes engine/audio on its own row (engine/audio/AudioClip.h)"},
        {"game/drawing/A.cpp", "#include <game/studio/Character.h>\n",
         "game/drawing includes game/studio above it (game/studio/Character.h)"},
        {"engine/ui/A.cpp", "#include \"game/base/SaveKeys.h\"\n",
         "engine/ui includes game/base above it (game/base/SaveKeys.h)"},
        {"game/base/A.cpp", "#include \"frontend/Window.h\"\n",
         "game/base includes frontend on its own row (frontend/Window.h)"},
        {"game/studio/A.cpp", "#include \"tests/game/Support.h\"\n",
         "game/studio includes tests/ (tests/game/Support.h)"},
        {"game/studio/A.cpp", "#include \"game/economy/Store.h\"\n",
         "game/studio includes game/economy above it (game/economy/Store.h)"},
        {"game/core/A.cpp", "#include \"engine/core/Log.h\"\n",
         "game/core has no row in the layer table", 0},
        {"game/drawing/A.cpp", "#include <SDL.h>\n", "SDL (SDL.h) outside frontend/"},
        {"bench/bench_a.cpp", "#include \"SDL_ttf.h\"\n", "SDL (SDL_ttf.h) outside frontend/"},
    };
    for (const EdgeCase& c : cases) {
        // Clears the file of the case before, whose violation would otherwise be counted again.
        // Write creates the root anew along with the parent folders.
        fs::remove_all(root);
        Write(c.file, c.text);
        const std::vector<layers::Violation> found = layers::CheckIncludes(root);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.text << Describe(found);
        } else {
            // An assertion rather than an expectation, because found[0] is read next. A wrong
            // count therefore ends the test and the cases after it do not run.
            ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.text << Describe(found);
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, c.line) << c.text;
            EXPECT_EQ(found[0].reason, c.reason);
        }
    }
}

TEST_F(LayerFixture, ReportsEveryOffendingLineOfEveryFileInPathOrder) {
    Write("game/results/B.cpp",
          "#include <vector>\n#include \"game/studio/MainOverlayView.h\"\n"
          "#include \"game/drawing/Drawable.h\"\n#include \"game/studio/Character.h\"\n");
    Write("game/drawing/A.cpp", "#include \"game/results/ScreenCapture.h\"\n");
    const std::vector<layers::Violation> found = layers::CheckIncludes(root);
    ASSERT_EQ(found.size(), 3u) << Describe(found);
    EXPECT_EQ(found[0].file, "game/drawing/A.cpp");
    EXPECT_EQ(found[1].file, "game/results/B.cpp");
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].line, 4);
}

// B.cpp includes nothing, yet would earn a report of its own if folders were not remembered, since
// the place is looked up before a file is read.
TEST_F(LayerFixture, AFolderMissingFromTheTableIsReportedOnceNotPerFile) {
    Write("engine/replay/A.cpp", "#include \"engine/core/Log.h\"\n");
    Write("engine/replay/B.cpp", "\n");
    const std::vector<layers::Violation> found = layers::CheckIncludes(root);
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].reason, "engine/replay has no row in the layer table");
}

}  // namespace
