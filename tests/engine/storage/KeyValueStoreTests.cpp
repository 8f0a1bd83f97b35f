/*
 * Tests the SQLite key-value store from both sides: through its own calls, and through the
 * database file as another program would find it. RawDatabase plants rows, triggers and whole
 * tables behind the store's back and reads the outcome, while ErrorLines counts what the store
 * reports. Reopening the folder, a second connection or a forked child that exits abruptly shows
 * what has really reached the disk. Two parameterised suites then open damaged files, which are
 * moved aside for a fresh store, and unavailable ones, for which the store falls back to memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ErrorLines.h"
#include "TempFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storagetest::ErrorLines;
using storagetest::TempFolder;

// Talks to the database file directly, the way the sqlite3 tool would.
class RawDatabase {
public:
    // SQLite normally hands back a handle even when opening fails, so the destructor closes it in
    // either case, and a failure shows up in the first Run or Rows.
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDatabase() { sqlite3_close(db); }
    // A copy would close the same connection a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Run(const std::string& sql) {
        char* message = nullptr;
        int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (message ? message : "");
        // sqlite3_exec allocates the message when there is an error and leaves it null otherwise;
        // sqlite3_free accepts both.
        sqlite3_free(message);
    }
    // Every row, cells joined by '|', as the sqlite3 tool prints them.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // A failed prepare leaves the statement null. The loop is then skipped, and
        // sqlite3_finalize accepts the null below.
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += "|";
                // SQLite converts numbers to text here and gives a null pointer for an SQL NULL.
                // The text lives only until the next step or finalize, so it is copied into the
                // row at once.
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db = nullptr;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // Stream buffer iterators keep white space, which formatted reading would skip. A missing file
    // reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    // The unnamed stream is flushed and closed at the end of the statement, so the store can open
    // the file straight afterwards.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The names in the folder that a damaged store was moved to, sorted.
std::vector<std::string> DamagedNames(const fs::path& folder) {
    // The optional last number leaves room for two copies whose digits are otherwise equal. The
    // whole name has to match, so companions ending in -wal or -shm are not counted as further
    // damaged stores.
    static const std::regex pattern(R"(progress\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, pattern)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own.
class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path File() const { return folder.Path() / KeyValueStore::fileName; }
};

// ---- values, types and defaults

TEST_F(KeyValueStoreTest, IntsAndStringsSurviveReopeningTheFolder) {
    // Besides both ends of the int range, the keys include an empty one and one holding quotes and
    // SQL. Such text has to reach the database as data; pasted into a statement, its first quote
    // would end the literal.
    const std::vector<std::pair<std::string, int>> ints = {
        {"Zero", 0},       {"CurLvl", -1}, {"Min", INT_MIN},
        {"Max", INT_MAX},  {"", 42},       {"key with 'quotes'; DROP TABLE kv;--", 7},
        {"Ümlaut ключ", 3}};
    // The "Nul" value is built with length 3 so that the zero byte stays inside it; code that
    // relied on C string length would bring back just "a". "Long" is 1048576 bytes.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Empty", ""},
        {"Injection", "x'); DELETE FROM kv; --"},
        {"Unicode", "THE NOOB ★ ñ 日本"},
        {"Nul", std::string("a\0b", 3)},
        {"Long", std::string(1 << 20, 'z')},
        {"Digits", "123"}};
    {
        auto store = KeyValueStore::Open(folder.Path());
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& [key, value] : ints) store->SetInt(key, value);
        for (const auto& [key, value] : strings) store->SetString(key, value);
    }
    // The first store has been destroyed by now. The defaults 99 and "default" are not among the
    // stored values, so a lost key cannot pass as a kept one.
    auto reopened = KeyValueStore::Open(folder.Path());
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened->GetInt(key, 99), value) << key;
    for (const auto& [key, value] : strings) {
        EXPECT_EQ(reopened->GetString(key, "default"), value) << key;
    }
    // Seven ints and six strings make thirteen keys, so the store adds none of its own to the
    // list.
    EXPECT_EQ(reopened->Keys().size(), ints.size() + strings.size());
}

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheReadersOwnDefault) {
    auto store = KeyValueStore::Open(folder.Path());
    EXPECT_FALSE(store->HasKey("CurLvl"));
    // The default belongs to the call and is not remembered: the same key gives -1 here and 0 on
    // the next line, and it is still absent at the end.
    EXPECT_EQ(store->GetInt("CurLvl", -1), -1);
    EXPECT_EQ(store->GetInt("CurLvl"), 0);
    EXPECT_EQ(store->GetString("SelectedTattooSkin", "THE NOOB"), "THE NOOB");
    EXPECT_EQ(store->GetString("SelectedTattooSkin"), "");
    EXPECT_FALSE(store->Get("CurLvl").has_value());
}

TEST_F(KeyValueStoreTest, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    auto store = KeyValueStore::Open(folder.Path());
    // Text made of digits stays text. It is not parsed when read as a number, so the caller gets
    // -5 and not 250.
    store->SetString("StandardCurrency", "250");
    store->SetInt("TotalStars", 12);

    EXPECT_TRUE(store->HasKey("StandardCurrency"));
    EXPECT_EQ(store->GetInt("StandardCurrency", -5), -5);
    EXPECT_EQ(store->GetString("TotalStars", "none"), "none");
    EXPECT_EQ(store->GetString("StandardCurrency"), "250");
    EXPECT_EQ(store->GetInt("TotalStars"), 12);
}

TEST_F(KeyValueStoreTest, WritingTheOtherTypeReplacesTheKey) {
    auto store = KeyValueStore::Open(folder.Path());
    store->SetString("TattooSkin", "old");
    // A key has one row whatever its type, so the int takes the string's place instead of standing
    // beside it. That is why a single key is listed at the end.
    store->SetInt("TattooSkin", 3);
    EXPECT_EQ(store->GetInt("TattooSkin"), 3);
    EXPECT_EQ(store->GetString("TattooSkin", "gone"), "gone");
    store->SetString("TattooSkin", "new");
    EXPECT_EQ(store->GetString("TattooSkin"), "new");
    EXPECT_EQ(store->GetInt("TattooSkin", -1), -1);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"TattooSkin"});
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    auto store = KeyValueStore::Open(folder.Path());
    store->SetInt("VIP", 1);
    store->SetInt("vip", 2);
    EXPECT_EQ(store->GetInt("VIP"), 1);
    EXPECT_EQ(store->GetInt("vip"), 2);
}

TEST_F(KeyValueStoreTest, DeletingRemovesOnlyThatKeyAndLasts) {
    {
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("TattooSkin", 1);
        store->SetInt("GiftBox", 1);
        store->DeleteKey("TattooSkin");
        // Deleting a key that was never stored must leave the others alone.
        store->DeleteKey("NeverThere");
        EXPECT_FALSE(store->HasKey("TattooSkin"));
    }
    auto reopened = KeyValueStore::Open(folder.Path());
    EXPECT_FALSE(reopened->HasKey("TattooSkin"));
    EXPECT_EQ(reopened->GetInt("TattooSkin", -3), -3);
    EXPECT_EQ(reopened->GetInt("GiftBox"), 1);
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreForGood) {
    {
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("a", 1);
        store->SetString("b", "x");
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
        // A write after the wipe shows that the store is still usable, and the reopened folder
        // then holds this key alone.
        store->SetInt("after", 5);
    }
    auto reopened = KeyValueStore::Open(folder.Path());
    EXPECT_EQ(reopened->Keys(), std::vector<std::string>{"after"});
}

// ---- change listener

TEST_F(KeyValueStoreTest, ListenerHearsEachStoredChangeInOrder) {
    auto store = KeyValueStore::Open(folder.Path());
    // This write comes before the listener is attached, so it is not heard; its removal by
    // DeleteAll is, as the last event.
    store->SetInt("early", 1);
    std::vector<std::string> events;
    // An empty optional means the key was deleted. An empty string would still be a value.
    store->SetChangeListener(
        [&](const std::string& key, const std::optional<KeyValueStore::Value>& value) {
            events.push_back(value ? "kv " + key + "=" + KeyValueStore::ToText(*value)
                                   : "kv-delete " + key);
        });
    store->SetInt("CurLvl", -1);
    store->SetString("SelectedTattooSkin", "THE NOOB");
    store->DeleteKey("CurLvl");
    // The second delete finds nothing to remove and is not announced, whereas DeleteAll announces
    // each key it removes.
    store->DeleteKey("CurLvl");
    store->DeleteAll();

    const std::vector<std::string> expected = {"kv CurLvl=-1", "kv SelectedTattooSkin=THE NOOB",
                                               "kv-delete CurLvl", "kv-delete SelectedTattooSkin",
                                               "kv-delete early"};
    EXPECT_EQ(events, expected);
}

TEST_F(KeyValueStoreTest, ListenerKeepsTheTypeOfTheValue) {
    auto store = KeyValueStore::Open(folder.Path());
    std::vector<KeyValueStore::Value> values;
    store->SetChangeListener([&](const std::string&, const std::optional<KeyValueStore::Value>& v) {
        if (v) values.push_back(*v);
    });
    store->SetInt("n", 5);
    store->SetString("s", "5");
    ASSERT_EQ(values.size(), 2u);
    // Both values print as 5, so the type held by the variant is what tells them apart.
    EXPECT_TRUE(std::holds_alternative<int>(values[0]));
    EXPECT_TRUE(std::holds_alternative<std::string>(values[1]));
}

TEST_F(KeyValueStoreTest, ListenerMayWriteTheStoreItself) {
    auto store = KeyValueStore::Open(folder.Path());
    store->SetChangeListener(
        [&](const std::string& key, const std::optional<KeyValueStore::Value>&) {
            // The inner SetInt calls this listener again with "Echo", and the test on the key is
            // what stops the recursion. The listener already reads 4, so it runs after the new
            // value is in place, and Echo becomes 5.
            if (key == "GamesPlayed") store->SetInt("Echo", store->GetInt("GamesPlayed") + 1);
        });
    store->SetInt("GamesPlayed", 4);
    EXPECT_EQ(store->GetInt("Echo"), 5);
}

// ---- durability and the file a player can read

TEST_F(KeyValueStoreTest, AWriteIsVisibleToAnotherConnectionAtOnce) {
    auto writer = KeyValueStore::Open(folder.Path());
    auto reader = KeyValueStore::Open(folder.Path());
    // Both stores are open before the write, so the reader's answer has to come from the file and
    // not from values loaded when it was opened.
    writer->SetInt("TotalStars", 9);
    EXPECT_EQ(reader->GetInt("TotalStars"), 9);
    writer->DeleteKey("TotalStars");
    EXPECT_FALSE(reader->HasKey("TotalStars"));
}

TEST_F(KeyValueStoreTest, AWriteSurvivesAProcessThatDiesWithoutClosing) {
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("LvlDone", 17);
        store->SetString("nxtStrUpgrd", "2024-05-01 10:00:00");
        // No destructor, no close: as if the game was killed right after the write.
        std::_Exit(store->IsPersistent() ? 0 : 3);
    }
    int status = 0;
    // Waiting makes sure the child is gone before the folder is opened again. Exit code 3 would
    // mean that its store was not persistent, in which case the values below could not have been
    // saved.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = KeyValueStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("LvlDone"), 17);
    EXPECT_EQ(store->GetString("nxtStrUpgrd"), "2024-05-01 10:00:00");
}

// ---- one action, one transaction

// Makes every write of the key fail inside the database, as a full disk would.
void FailWritesOf(const fs::path& file, const std::string& key) {
    // The trigger makes the INSERT itself fail, with a message containing the word "full" that a
    // test looks for. It is stored in the file, so it goes on working after this connection
    // closes. The key is pasted into the trigger's name, so it has to be a plain identifier.
    RawDatabase raw(file);
    raw.Run("CREATE TRIGGER fail_" + key + " BEFORE INSERT ON kv WHEN NEW.key = '" + key +
            "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
}

TEST_F(KeyValueStoreTest, AnActionReachesOtherReadersOnlyWhenItsOuterScopeEnds) {
    auto store = KeyValueStore::Open(folder.Path());
    auto reader = KeyValueStore::Open(folder.Path());
    store->SetInt("LvlDone", 4);
    {
        // The text names the action in the error line if it fails, as the next test checks.
        KeyValueStore::Transaction level(*store, "the finished level");
        store->SetInt("GamesPlayed", 5);
        {
            KeyValueStore::Transaction cash(*store, "the cash");
            store->SetString("StandardCurrency", "350");
        }
        // The inner scope folded into the outer one: nothing is committed yet.
        EXPECT_TRUE(store->InTransaction());
        EXPECT_FALSE(reader->HasKey("StandardCurrency"));
        // Reading and writing back inside the scope gives 4 + 1 = 5 for this store, while the
        // other connection still finds the committed 4.
        store->SetInt("LvlDone", store->GetInt("LvlDone") + 1);
        EXPECT_EQ(store->GetInt("LvlDone"), 5) << "the action reads its own writes";
        EXPECT_EQ(reader->GetInt("LvlDone"), 4);
    }
    // The end of the outer scope has committed, so the other connection now sees all three values.
    EXPECT_FALSE(store->InTransaction());
    EXPECT_EQ(reader->GetInt("GamesPlayed"), 5);
    EXPECT_EQ(reader->GetString("StandardCurrency"), "350");
    EXPECT_EQ(reader->GetInt("LvlDone"), 5);
}

TEST_F(KeyValueStoreTest, AFailedWriteUndoesTheWholeActionWithOneLineAndTheNextActionSaves) {
    auto store = KeyValueStore::Open(folder.Path());
    // Saved before the trigger exists, so 2 is the value the rollback has to return to.
    store->SetInt("LvlDone", 2);
    FailWritesOf(File(), "TotalStars");
    ErrorLines errors;
    {
        KeyValueStore::Transaction level(*store, "the finished level");
        store->SetInt("GamesPlayed", 3);
        // The trigger strikes here. The write before it has to be rolled back, and the two after
        // it must not be saved by themselves, or the file would hold half a level.
        store->SetInt("TotalStars", 6);
        store->SetInt("LvlDone", 3);
        store->SetString("StandardCurrency", "900");
    }
    ASSERT_EQ(errors.lines.size(), 1u) << "one line for the action, not one per key";
    EXPECT_NE(errors.lines[0].find("the finished level"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("full"), std::string::npos) << errors.lines[0];
    auto reader = KeyValueStore::Open(folder.Path());
    EXPECT_FALSE(reader->HasKey("GamesPlayed"));
    EXPECT_EQ(reader->GetInt("LvlDone"), 2) << "what was saved before stays";
    EXPECT_FALSE(reader->HasKey("StandardCurrency")) << "no write after the failure landed alone";

    {
        // The failure has to end with its scope; if it lingered, this action would be dropped as
        // well.
        KeyValueStore::Transaction next(*store, "the cash");
        store->SetString("StandardCurrency", "1000");
    }
    EXPECT_EQ(reader->GetString("StandardCurrency"), "1000");
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(KeyValueStoreTest, AWriteOutsideAnyScopeIsItsOwnAction) {
    auto store = KeyValueStore::Open(folder.Path());
    FailWritesOf(File(), "TotalStars");
    ErrorLines errors;
    // With no scope open there is no action name to report, so the line names the key. The next
    // write is a transaction of its own and goes through.
    store->SetInt("TotalStars", 1);
    store->SetInt("LvlDone", 1);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("'TotalStars'"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(KeyValueStore::Open(folder.Path())->GetInt("LvlDone"), 1);
}

TEST_F(KeyValueStoreTest, TheSavedListenerHearsEachActionOnceItIsOnTheDiskAndNoFailedOne) {
    auto store = KeyValueStore::Open(folder.Path());
    auto reader = KeyValueStore::Open(folder.Path());
    std::vector<int> seen;  // what another reader finds on the disk at each saved call
    // The callback reads through the second connection, so a call made before the commit would
    // record the old value: -1 at the first write and 1 at the end of the level.
    store->SetSavedListener([&] { seen.push_back(reader->GetInt("LvlDone", -1)); });
    store->SetInt("LvlDone", 1);
    {
        KeyValueStore::Transaction level(*store, "the finished level");
        store->SetInt("LvlDone", 2);
        {
            KeyValueStore::Transaction cash(*store, "the cash");
            store->SetString("StandardCurrency", "350");
        }
        EXPECT_EQ(seen.size(), 1u) << "an inner scope is not an action of its own";
    }
    // Three writes have been made but just two actions: the single SetInt, and the outer scope
    // together with the one inside it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    FailWritesOf(File(), "TotalStars");
    ErrorLines errors;
    {
        KeyValueStore::Transaction level(*store, "the failed level");
        store->SetInt("TotalStars", 6);
    }
    // This fails outside a scope, so both ways of failing are covered by the unchanged count
    // below.
    store->SetInt("TotalStars", 7);
    EXPECT_EQ(seen.size(), 2u) << "nothing was saved, so there is nothing to copy";
}

TEST_F(KeyValueStoreTest, AProcessKilledInsideAnActionLeavesNoneOfIt) {
    {
        // This store is closed before the fork, so the child does not inherit an open connection.
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("LvlDone", 7);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::Open(folder.Path());
        KeyValueStore::Transaction level(*store, "the finished level");
        store->SetInt("GamesPlayed", 8);
        store->SetInt("LvlDone", 8);
        std::_Exit(0);  // dies before the scope ends
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = KeyValueStore::Open(folder.Path());
    EXPECT_FALSE(store->HasKey("GamesPlayed"));
    EXPECT_EQ(store->GetInt("LvlDone"), 7);
    // Writing again shows that the dead child left no lock or open transaction that would block
    // the file.
    store->SetInt("LvlDone", 8);
    EXPECT_EQ(KeyValueStore::Open(folder.Path())->GetInt("LvlDone"), 8);
}

TEST(KeyValueStoreInMemory, ANullStoreMakesAnEmptyScope) {
    // A null store gives a scope that begins and ends without doing anything, so a caller that may
    // have no store can open one without a check.
    KeyValueStore::Transaction nothing(static_cast<KeyValueStore*>(nullptr), "nothing");
    auto store = KeyValueStore::OpenInMemory();
    {
        KeyValueStore::Transaction action(store.get(), "in memory");
        store->SetInt("a", 1);
    }
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, TheFileIsAPlainTableInTheWalJournal) {
    {
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("CurGroup", 2);
        store->SetString("SelectedTattooSkin", "THE NOOB");
        store->SetInt("CurGroup", 3);
    }
    RawDatabase raw(File());
    // SQLite records the WAL mode in the file, so a new connection finds it without asking for it.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The cells are the key, the type column, the value and SQLite's own storage class. CurGroup
    // was written twice and has one row, holding the later 3.
    const std::vector<std::string> expected = {"CurGroup|int|3|integer",
                                               "SelectedTattooSkin|string|THE NOOB|text"};
    EXPECT_EQ(raw.Rows("SELECT key, type, value, typeof(value) FROM kv ORDER BY key"), expected);
}

TEST_F(KeyValueStoreTest, OpeningCreatesMissingFolders) {
    // Neither level exists yet, so Open has to make the parent as well as the folder itself.
    fs::path nested = folder.Path() / "a" / "b";
    auto store = KeyValueStore::Open(nested);
    store->SetInt("x", 1);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->FilePath(), nested / KeyValueStore::fileName);
    EXPECT_TRUE(fs::exists(nested / KeyValueStore::fileName));
}

TEST_F(KeyValueStoreTest, AStoreMadeByHandWithTheSameShapeIsKept) {
    {
        RawDatabase raw(File());
        // The key here lacks NOT NULL, and an unrelated table sits beside kv. Neither is a reason
        // to call the file damaged, which would move the player's values out of sight.
        raw.Run(
            "CREATE TABLE kv (key TEXT PRIMARY KEY, type TEXT, value);"
            "CREATE TABLE notes (text TEXT);"
            "INSERT INTO kv VALUES ('TotalStars', 'int', 30), ('Skin', 'string', 'Gold');");
    }
    ErrorLines errors;
    auto store = KeyValueStore::Open(folder.Path());
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(store->GetInt("TotalStars"), 30);
    EXPECT_EQ(store->GetString("Skin"), "Gold");
    EXPECT_TRUE(DamagedNames(folder.Path()).empty());
}

// Rows edited by hand into something that is not a valid value of their type.
// Values a player's store can come to hold by hand edits, other tools or older builds: each
// reads as the reader's default with one line naming it, and stays as it is until the game
// really changes the key.
TEST_F(KeyValueStoreTest, UnreadableValuesAreReportedOnceAndKeptUntilReallyChanged) {
    // "Huge" is 2 to the power of 32: cut to 32 bits it would read as a believable 0, so it has to
    // be refused. "StringForInt" and "IntForString" are sound rows that are merely read as the
    // other type.
    struct Case {
        const char* key;
        const char* sql;       // the row as stored
        bool asInt;            // read as an int (else as text)
        const char* says;      // what the line reports the row to hold
    } cases[] = {
        {"TextInInt", "('TextInInt', 'int', 'abc')", true, "the text \"abc\""},
        {"StringForInt", "('StringForInt', 'string', '2')", true, "the text \"2\""},
        {"NotANumber", "('NotANumber', 'int', NULL)", true, "no value (NULL)"},
        {"Fraction", "('Fraction', 'int', 3.5)", true, "the number 3.5"},
        {"Huge", "('Huge', 'int', 4294967296)", true, "outside 32 bits"},
        {"NullString", "('NullString', 'string', NULL)", false, "no value (NULL)"},
        {"IntForString", "('IntForString', 'int', 7)", false, "the whole number 7"},
    };
    {
        auto store = KeyValueStore::Open(folder.Path());
        // Opening the store and writing once creates the table that the raw INSERT statements
        // need. The store is closed again before they run.
        store->SetInt("seed", 0);
    }
    {
        RawDatabase raw(File());
        for (const Case& c : cases) raw.Run(std::string("INSERT INTO kv VALUES ") + c.sql);
    }
    auto store = KeyValueStore::Open(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Made anew for each case, so the count of one covers this key's reads and writes alone.
        ErrorLines errors;
        for (int read = 0; read < 3; ++read) {
            if (c.asInt) {
                // No planted row holds -7, nor the text "d" used below, so either result can come
                // from the default alone.
                EXPECT_EQ(store->GetInt(c.key, -7), -7);
            } else {
                EXPECT_EQ(store->GetString(c.key, "d"), "d");
            }
        }
        ASSERT_EQ(errors.lines.size(), 1u) << "reported once, however often it is read";
        EXPECT_NE(errors.lines[0].find(std::string("'") + c.key + "'"), std::string::npos)
            << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(c.says), std::string::npos) << errors.lines[0];
        // The row counts as present although its value cannot be read.
        EXPECT_TRUE(store->HasKey(c.key));
        // Writing back what it read as is no change: the stored row stays for a person to mend.
        const std::string before = RawDatabase(File()).Rows(
            std::string("SELECT type, quote(value) FROM kv WHERE key = '") + c.key + "'")[0];
        if (c.asInt) {
            store->SetInt(c.key, -7);
        } else {
            store->SetString(c.key, "d");
        }
        // quote() writes the value as an SQL literal, which keeps NULL, a number and a text of
        // digits apart. The type column is compared too, so a rewrite under another type would
        // also show.
        EXPECT_EQ(RawDatabase(File()).Rows(std::string("SELECT type, quote(value) FROM kv "
                                                       "WHERE key = '") + c.key + "'")[0],
                  before);
        // A real change replaces it.
        if (c.asInt) {
            store->SetInt(c.key, 5);
            EXPECT_EQ(store->GetInt(c.key, -7), 5);
        } else {
            store->SetString(c.key, "new");
            EXPECT_EQ(store->GetString(c.key, "d"), "new");
        }
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

// Found by fuzzing: a row read both as a number and as text once kept only the later default.
TEST_F(KeyValueStoreTest, AnUnreadableRowReadBothWaysSurvivesBothDefaultsWrittenBack) {
    {
        auto store = KeyValueStore::Open(folder.Path());
        store->SetInt("seed", 0);
    }
    // The unnamed connection closes at the end of the statement, before the store opens the file.
    RawDatabase(File()).Run("INSERT INTO kv VALUES ('Null', 'string', NULL)");
    auto store = KeyValueStore::Open(folder.Path());
    ErrorLines errors;
    EXPECT_EQ(store->GetInt("Null", -7), -7);
    EXPECT_EQ(store->GetString("Null", "d"), "d");
    // The two reads gave out two defaults for one row, -7 and "d". Both have to be remembered:
    // with just the later one kept, this call would look like a real change and overwrite the
    // NULL.
    store->SetInt("Null", -7);
    store->SetString("Null", "d");
    EXPECT_EQ(RawDatabase(File()).Rows("SELECT type, quote(value) FROM kv WHERE key = 'Null'"),
              std::vector<std::string>{"string|NULL"});
    // The row is reported once even though it was read as both types.
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(KeyValueStoreTest, ATableWithColumnsOfItsOwnIsReadAndWrittenNotMovedAside) {
    {
        RawDatabase raw(File());
        raw.Run(
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT, value, note TEXT);"
            "INSERT INTO kv VALUES ('LvlDone', 'int', 2, 'from the old tool')");
    }
    ErrorLines errors;
    auto store = KeyValueStore::Open(folder.Path());
    EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
    EXPECT_TRUE(DamagedNames(folder.Path()).empty());
    EXPECT_EQ(store->GetInt("LvlDone"), 2);
    // The row has to be updated in place to keep its note. Deleting and inserting it again, as
    // INSERT OR REPLACE does, would turn the note into NULL, which is right only for the new key
    // below.
    store->SetInt("LvlDone", 3);
    store->SetInt("TotalStars", 4);
    EXPECT_EQ(RawDatabase(File()).Rows("SELECT key, value, note FROM kv ORDER BY key"),
              (std::vector<std::string>{"LvlDone|3|from the old tool", "TotalStars|4|NULL"}));
}

// ---- damaged and unavailable files

struct DamagedCase {
    // Becomes the last part of the test's name, so GoogleTest allows just letters, digits and
    // underscores, and each name must be used once.
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*make)(const fs::path& file);
};

// The cases are of two kinds: bytes that SQLite cannot read as a database, and readable databases
// whose kv is not a table with a text primary key and the type and value columns.
const DamagedCase damagedCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteFile(f, std::string(5000, '\x7f') + "junk"); }},
    {"TruncatedHeader", [](const fs::path& f) { WriteFile(f, "SQLite format 3"); }},
    {"WrongColumns",
     [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Run("CREATE TABLE kv (k TEXT, v TEXT); INSERT INTO kv VALUES ('a', 'b')");
     }},
    {"IntegerKey",
     [](const fs::path& f) {
         RawDatabase raw(f);
         // In SQLite an INTEGER PRIMARY KEY is the row id and refuses text, so no named key could
         // be stored.
         raw.Run("CREATE TABLE kv (key INTEGER PRIMARY KEY, type TEXT, value)");
     }},
    {"KeyNotPrimary",
     [](const fs::path& f) {
         RawDatabase raw(f);
         // Without a primary key nothing keeps the keys unique, and one key could end up with two
         // rows.
         raw.Run("CREATE TABLE kv (key TEXT, type TEXT, value)");
     }},
    {"CorruptPage",
     [](const fs::path& f) {
         {
             // The inner block closes the database before its bytes are overwritten, so SQLite has
             // nothing left to write over the damage.
             RawDatabase raw(f);
             raw.Run(
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT, value);"
                 "INSERT INTO kv VALUES ('TotalStars', 'int', 30)");
         }
         // Page 2 holds the table's rows; scribble over its header.
         std::fstream stream(f, std::ios::in | std::ios::out | std::ios::binary);
         // With SQLite's usual page size of 4096 bytes, page 2 begins at this offset. Page 1 with
         // the table's definition stays whole, so looking at the columns is not enough to notice
         // the damage.
         stream.seekp(4096);
         stream << std::string(64, '\xee');
     }},
    {"KvIsAView",
     [](const fs::path& f) {
         RawDatabase raw(f);
         // The view has the right column names, but SQLite does not let a plain view be written.
         raw.Run("CREATE VIEW kv AS SELECT 'a' AS key, 'int' AS type, 1 AS value");
     }},
};

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(File());
    // Read before Open, because afterwards this path belongs to the fresh store.
    const std::string original = ReadFile(File());

    ErrorLines errors;
    auto store = KeyValueStore::Open(folder.Path());

    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(File().string()), std::string::npos) << errors.lines[0];
    // SQLite messages or paths must not break the report over two lines of the log.
    EXPECT_EQ(errors.lines[0].find('\n'), std::string::npos) << errors.lines[0];
    std::vector<std::string> damaged = DamagedNames(folder.Path());
    ASSERT_EQ(damaged.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch prints this short message and not the bytes
    // of both files.
    EXPECT_TRUE(ReadFile(folder.Path() / damaged[0]) == original) << "the moved file changed";

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(store->GetInt("CurLvl", -1), -1);
    store->SetInt("CurLvl", 4);
    // Closes the store first, so the 4 read back comes from the fresh file alone.
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(folder.Path())->GetInt("CurLvl"), 4);
}

// The last argument names each test after its case, giving an ending such as /GarbageBytes in
// place of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(damagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DamagedStoreTakesItsJournalFilesAlong) {
    WriteFile(File(), "not a database at all, not even close to one....................");
    fs::path wal = File();
    // The += operator appends to the file name itself, where / would start a new path component.
    wal += "-wal";
    fs::path shm = File();
    shm += "-shm";
    WriteFile(wal, "wal bytes");
    WriteFile(shm, "shm bytes");

    auto store = KeyValueStore::Open(folder.Path());
    std::vector<std::string> damaged = DamagedNames(folder.Path());
    ASSERT_EQ(damaged.size(), 1u);
    // SQLite finds these companions by the database's name, so left behind they would be taken for
    // the fresh store's own. They move with the file, take its new name and keep their bytes.
    EXPECT_EQ(ReadFile(folder.Path() / (damaged[0] + "-wal")), "wal bytes");
    EXPECT_EQ(ReadFile(folder.Path() / (damaged[0] + "-shm")), "shm bytes");
    EXPECT_TRUE(store->IsPersistent());
}

TEST_F(KeyValueStoreTest, ASecondDamageKeepsTheFirstDamagedCopy) {
    WriteFile(File(), std::string(600, 'A'));
    // The returned store is dropped at once, which closes the fresh file before the next line
    // overwrites it.
    KeyValueStore::Open(folder.Path());
    WriteFile(File(), std::string(600, 'B'));
    KeyValueStore::Open(folder.Path());

    std::vector<std::string> damaged = DamagedNames(folder.Path());
    ASSERT_EQ(damaged.size(), 2u);
    std::vector<std::string> contents = {ReadFile(folder.Path() / damaged[0]),
                                         ReadFile(folder.Path() / damaged[1])};
    // Sorted by content, because which of the two names holds which copy is not part of what is
    // checked.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(600, 'A'), std::string(600, 'B')}));
}

// In these cases the path itself cannot hold a database, so there is no damaged store to put
// aside.
struct UnavailableCase {
    const char* name;
    // Makes the situation and returns the data folder to open.
    fs::path (*make)(const fs::path& root);
};

const UnavailableCase unavailableCases[] = {
    {"FolderUnderAFile",
     [](const fs::path& root) {
         WriteFile(root / "plain-file", "x");
         // A folder cannot be made below a regular file, so the data folder never comes to exist.
         return root / "plain-file" / "data";
     }},
    {"FolderInPlaceOfTheFile",
     [](const fs::path& root) {
         // A folder with something in it occupies the very name the database file needs.
         fs::create_directories(root / KeyValueStore::fileName / "inside");
         return root;
     }},
};

class UnavailableStoreTest : public KeyValueStoreTest,
                             public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(UnavailableStoreTest, FallsBackToMemoryAndMovesNothing) {
    fs::path dataFolder = GetParam().make(folder.Path());
    ErrorLines errors;
    auto store = KeyValueStore::Open(dataFolder);

    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find((dataFolder / KeyValueStore::fileName).string()),
              std::string::npos)
        << errors.lines[0];
    EXPECT_FALSE(store->IsPersistent());
    // The root is searched and not dataFolder, because in the first case that folder does not
    // exist and directory_iterator would throw.
    EXPECT_TRUE(DamagedNames(folder.Path()).empty());

    // The fallback still has to serve reads and writes of both types, so the game can go on
    // without saving.
    store->SetInt("GamesPlayed", 3);
    store->SetString("Skin", "Gold");
    EXPECT_EQ(store->GetInt("GamesPlayed"), 3);
    EXPECT_EQ(store->GetString("Skin"), "Gold");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnavailableStoreTest, ::testing::ValuesIn(unavailableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreInMemory, KeepsValuesOnlyForItsOwnLife) {
    auto first = KeyValueStore::OpenInMemory();
    first->SetInt("a", 1);
    EXPECT_EQ(first->GetInt("a"), 1);
    EXPECT_FALSE(first->IsPersistent());
    // This store is opened while the first is still alive, so the two share no data even at the
    // same time.
    EXPECT_FALSE(KeyValueStore::OpenInMemory()->HasKey("a"));
}

}  // namespace
}  // namespace engine
