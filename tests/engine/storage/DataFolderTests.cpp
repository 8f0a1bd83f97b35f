/*
 * Checks how the data folder's path is chosen and how the folder comes to exist on disk. The
 * default path is worked out from two environment values passed as arguments, so its cases leave
 * the real environment alone. The tests that touch the disk work below a temporary folder and read
 * failures from the log through ErrorLines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ErrorLines.h"
#include "TempFolder.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storagetest::ErrorLines;
using storagetest::TempFolder;

// Null stands for a variable that is not set, which is a different input from an empty one.
struct DefaultCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataFolder, DefaultFollowsTheXdgConvention) {
    const DefaultCase cases[] = {
        {"/data/home", "/home/ink", "/data/home/vellum-row"},
        {nullptr, "/home/ink", "/home/ink/.local/share/vellum-row"},
        // A relative or empty XDG_DATA_HOME is invalid by the convention and is ignored.
        {"relative/data", "/home/ink", "/home/ink/.local/share/vellum-row"},
        {"", "/home/ink", "/home/ink/.local/share/vellum-row"},
        {nullptr, nullptr, ".local/share/vellum-row"},
        {nullptr, "", ".local/share/vellum-row"},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(DataFolder::DefaultPath(c.xdgDataHome, c.home), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(null)") << " " << (c.home ? c.home : "(null)");
    }
}

TEST(DataFolder, AnExplicitPathWinsOverTheDefault) {
    EXPECT_EQ(DataFolder("/tmp/custom-data").Path(), fs::path("/tmp/custom-data"));
    EXPECT_EQ(DataFolder().Path(), DataFolder::DefaultPath());
    EXPECT_EQ(DataFolder("/tmp/custom-data").Entry("TDS"), fs::path("/tmp/custom-data/TDS"));
}

TEST(DataFolder, EnsureCreatesTheFolderOnDemand) {
    TempFolder root;
    DataFolder folder(root.Path() / "share" / "vellum-row");
    EXPECT_FALSE(fs::exists(folder.Path()));
    EXPECT_TRUE(folder.Ensure());
    EXPECT_TRUE(fs::is_directory(folder.Path()));
    // Ensure also succeeds on a folder that is already there, so it can be called again before
    // each use.
    EXPECT_TRUE(folder.Ensure());
}

TEST(DataFolder, EnsureReportsAFolderThatCannotBeMade) {
    TempFolder root;
    // The unnamed stream closes at the end of the statement, leaving a regular file where a parent
    // folder would be needed.
    std::ofstream(root.Path() / "taken") << "x";
    DataFolder folder(root.Path() / "taken" / "vellum-row");
    ErrorLines errors;
    EXPECT_FALSE(folder.Ensure());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(folder.Path().string()), std::string::npos);
}

}  // namespace
}  // namespace engine
