/*
 * Exercises the file helpers on real files inside a temporary folder: atomic writing, reading with
 * limits, listing, making folders and moving them into place. Failures are checked from three
 * sides: the returned value, the number and wording of the log lines caught by ErrorLines, and
 * what is left on disk. The last matters most for writes and moves, where a failed call must leave
 * the earlier content as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorLines.h"
#include "TempFolder.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storagetest::ErrorLines;
using storagetest::TempFolder;

// Sorted because directory_iterator gives entries in no set order, and the tests compare the
// result with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, WrittenBytesReadBackExactly) {
    TempFolder folder;
    // The explicit length of 9 keeps the leading zero byte; without it the string would end there
    // and come out empty.
    const std::vector<std::string> contents = {"", "Setup", std::string("\0\x89PNG\r\n\x1a\n", 9),
                                               std::string(300000, 'q')};
    fs::path file = folder.Path() / "Setup";
    for (const std::string& content : contents) {
        ASSERT_TRUE(Files::WriteAtomically(file, content));
        EXPECT_EQ(Files::ReadAll(file), content);
    }
    // These five bytes follow a content of 300000 in the same file, so a leftover tail would show.
    // The 10 and 13 would reveal any newline translation.
    std::vector<std::uint8_t> bytes = {0, 255, 10, 13, 0};
    ASSERT_TRUE(Files::WriteAtomically(file, bytes));
    EXPECT_EQ(Files::ReadBytes(file), bytes);
}

TEST(Files, AtomicWriteReplacesTheTargetAndLeavesNothingElse) {
    TempFolder folder;
    fs::path file = folder.Path() / "drawing.png";
    std::ofstream(file) << "old content that is longer than the new";
    ASSERT_TRUE(Files::WriteAtomically(file, "new"));
    EXPECT_EQ(Files::ReadAll(file), "new");
    // A temporary file left behind by the write would appear here as a second name.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"drawing.png"});
}

TEST(Files, WriteIntoAMissingFolderFailsWithOneLineAndNoFile) {
    TempFolder folder;
    fs::path file = folder.Path() / "missing" / "Setup";
    ErrorLines errors;
    EXPECT_FALSE(Files::WriteAtomically(file, "x"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(file.string()), std::string::npos);
    // A failed write does not make the parent folder either; that is left to EnsureFolder.
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
}

TEST(Files, WriteOverAFolderFailsAndKeepsTheFolder) {
    TempFolder folder;
    fs::path target = folder.Path() / "TDS";
    // The inner folder shows later that the target's contents survived, not just its name.
    fs::create_directories(target / "keep");
    ErrorLines errors;
    EXPECT_FALSE(Files::WriteAtomically(target, "x"));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(fs::is_directory(target / "keep"));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"TDS"});
}

TEST(Files, AMissingFileIsAQuietEmptyAnswer) {
    TempFolder folder;
    ErrorLines errors;
    // Absence is an ordinary answer and stays out of the log, unlike a path of the wrong kind in
    // the next test.
    EXPECT_FALSE(Files::ReadAll(folder.Path() / "nothing").has_value());
    EXPECT_TRUE(Files::ListSubfolders(folder.Path() / "nothing").empty());
    EXPECT_TRUE(errors.lines.empty());
}

TEST(Files, ReadingAFolderAsAFileLogsOneLine) {
    TempFolder folder;
    ErrorLines errors;
    EXPECT_FALSE(Files::ReadAll(folder.Path()).has_value());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(Files, SubfoldersAreListedSortedWithoutFiles) {
    TempFolder folder;
    for (const char* name : {"b-tattoo", "A-tattoo", "a-tattoo", "10", "2"}) {
        // The nested folder checks that the listing stops at the first level.
        fs::create_directories(folder.Path() / name / "inner");
    }
    std::ofstream(folder.Path() / "analytics.jsonl") << "{}";
    // The order is by character code, not by number or alphabet: "10" comes before "2", and
    // capitals before small letters.
    const std::vector<std::string> expected = {"10", "2", "A-tattoo", "a-tattoo", "b-tattoo"};
    EXPECT_EQ(Files::ListSubfolders(folder.Path()), expected);
}

TEST(Files, EnsureFolderCreatesParentsAndRefusesAFile) {
    TempFolder folder;
    EXPECT_TRUE(Files::EnsureFolder(folder.Path() / "TDS" / "tattoo_01"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "TDS" / "tattoo_01"));
    EXPECT_TRUE(Files::EnsureFolder(folder.Path() / "TDS"));

    std::ofstream(folder.Path() / "file") << "x";
    ErrorLines errors;
    EXPECT_FALSE(Files::EnsureFolder(folder.Path() / "file"));
    // A file at the path itself and a file among its parents are both refused, with one line each.
    EXPECT_FALSE(Files::EnsureFolder(folder.Path() / "file" / "below"));
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST(Files, ALinkToNowhereIsNamedAsALinkNotAsAnExistingFile) {
    TempFolder folder;
    fs::path link = folder.Path() / "TDS";
    // The link takes the name while its target does not exist, so a bare "File exists" would send
    // the reader looking for a file that is not there.
    fs::create_symlink(folder.Path() / "gone", link);
    ErrorLines errors;
    EXPECT_FALSE(Files::EnsureFolder(link));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("is a link to"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(errors.lines[0].find("File exists"), std::string::npos) << errors.lines[0];
}

TEST(Files, InputsAreReadOnlyWhenTheyAreRegularFilesWithinTheirLimit) {
    TempFolder folder;
    std::ofstream(folder.Path() / "small.txt") << "frames 1\n";
    // One byte over the limit of 100 used below; small.txt holds 9.
    std::ofstream(folder.Path() / "big.txt") << std::string(101, 'x');
    // An empty error marks the case that must succeed; otherwise it is a fragment the message has
    // to contain.
    struct Case {
        fs::path file;
        const char* error;
    } cases[] = {
        {folder.Path() / "small.txt", ""},
        {folder.Path() / "big.txt", "is larger than 100 bytes"},
        {folder.Path(), "is a folder"},
        {"/dev/zero", "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {folder.Path() / "missing.txt", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        std::optional<std::string> text = Files::ReadInput(c.file, 100, error);
        if (*c.error == '\0') {
            ASSERT_TRUE(text.has_value()) << error;
            EXPECT_EQ(*text, "frames 1\n");
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The logged reading of the same files says the same once.
    ErrorLines errors;
    EXPECT_FALSE(Files::ReadAll(folder.Path() / "big.txt", 100).has_value());
    // /dev/zero has no end, so it has to be refused by its kind and not by reading until some size
    // is reached.
    EXPECT_FALSE(Files::ReadAll("/dev/zero").has_value());
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[1].find("not a regular file"), std::string::npos) << errors.lines[1];
}

TEST(Files, AFolderMovedIntoPlaceArrivesWholeAndAMoveOntoAFullFolderFails) {
    TempFolder folder;
    fs::path partial = folder.Path() / "a.partial";
    fs::create_directories(partial);
    std::ofstream(partial / "Setup") << "mia";
    EXPECT_TRUE(Files::MoveIntoPlace(partial, folder.Path() / "a"));
    EXPECT_EQ(Files::ReadAll(folder.Path() / "a" / "Setup"), "mia");
    EXPECT_FALSE(fs::exists(partial));

    // POSIX lets a rename replace an empty folder, so the refusal is tested with a target that
    // already holds a file.
    fs::create_directories(folder.Path() / "b.partial");
    ErrorLines errors;
    EXPECT_FALSE(Files::MoveIntoPlace(folder.Path() / "b.partial", folder.Path() / "a"));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(Files::ReadAll(folder.Path() / "a" / "Setup"), "mia");
}

}  // namespace
}  // namespace engine
