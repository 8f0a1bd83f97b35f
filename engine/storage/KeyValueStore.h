#pragma once
// The persistent store of saved progress: 32-bit ints and strings by text key, kept in SQLite
// at <dataFolder>/progress.sqlite3 in one plain table a player can read with the sqlite3 tool:
//
//     CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK (type IN ('int', 'string')), value)
//
// Every write goes straight to the database (WAL journal, synchronous=FULL) and is on the disk
// when the call returns; nothing is cached, so a crash or a kill loses nothing already set.
//
// Opening never fails. A file that is not a database, is corrupt, or holds a `kv` table of
// another shape is moved aside under a dated name (progress.sqlite3.damaged-YYYYMMDD-HHMMSS,
// with its -wal and -shm beside it) and a fresh store starts; the player's old bytes are never
// deleted. When no store can be opened in the folder at all, the store lives in memory for
// this run. Each of these writes one error line naming the file.
//
// A key holds one type at a time. Writing it with the other type replaces it.
//
// A saved value the reader cannot use (text where a number belongs, a number that is not a
// whole 32-bit one, a null, an int read as text) reads as the reader's default, and one error
// line per key and run names the key, what it holds and the default. The stored value is kept
// as it is until the game really changes that key: writing back the very default it was read
// as leaves it alone, any other write replaces it. A `kv` table with columns of its own beside
// key, type and value is read and written as it is.
//
// One player action, one transaction. Whatever writes several keys for one thing the player
// did (a level's Play, a purchase, a reward, an unlock) holds a Transaction for the length of
// that action, so the keys reach the disk together or not at all:
//
//     {
//         engine::KeyValueStore::Transaction action(store, "skin purchase");
//         SaveKeys::TattooSkinsData.Write(store, json);
//         GameEvents::Publish(GameEvents::SubstractFromWallet{price, 0});  // the wallet's keys
//     }   // everything above is on the disk here
//
// Writes stay write-through: when the outermost scope ends, its writes are committed and
// synced, so the action's changes are on the disk before the screen moves on. A scope opened
// inside another (a handler of a message the action publishes, the wallet saving itself) folds
// into the outer one. Reads inside a scope see its writes at once. A scope covers one call on
// the frame loop; never keep one across frames or routine waits.
//
// When a write or the commit fails (full disk, file-size limit, read-only file), the whole
// action is rolled back, its later writes are skipped, and one error line names the action and
// the reason; the game goes on with what was saved before, and the next action tries again.
// A write outside any scope is its own action, with its own line when it fails.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    using Value = std::variant<int, std::string>;
    // Hears every change after it is stored: the new value, or no value when the key was
    // deleted. The key and value are transient; copy what you keep.
    using ChangeListener =
        std::function<void(const std::string& key, const std::optional<Value>& value)>;

    static constexpr const char* fileName = "progress.sqlite3";

    // The store of the given data folder, created on demand. Never null.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataFolder);
    // A store that keeps its values only for the life of the object.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // Only Open and OpenInMemory make a store; the token keeps the constructor theirs.
    struct Token {
    private:
        Token() = default;
        friend class KeyValueStore;
    };
    explicit KeyValueStore(Token) {}

    // Holds the store's writes of one player action in one transaction (see the top of this
    // file). A null store makes an empty scope, so callers with an optional store need no
    // test of their own.
    class Transaction {
    public:
        Transaction(KeyValueStore& store, std::string action);
        Transaction(KeyValueStore* store, std::string action);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore* store;
    };

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The stored value with its type, or none when the key is absent.
    std::optional<Value> Get(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Deletes every key; the listener hears one deletion per key that was there.
    void DeleteAll();

    // True the first time it is asked about a key in this store's life: who reports an
    // unreadable value asks first, so each such key gets one line whoever reads it.
    bool FirstReportOf(const std::string& key) const;

    // One listener at a time; setting another replaces it, an empty one removes it.
    void SetChangeListener(ChangeListener listener);
    // Hears that an action, or a write outside any, has reached the disk. Where the disk is
    // only a copy of the real storage (a browser page's files), the host copies it out here.
    void SetSavedListener(std::function<void()> saved) { savedListener = std::move(saved); }

    // False when the store fell back to memory and nothing of this run will be kept.
    bool IsPersistent() const { return persistent; }
    // The database file, or empty for a store in memory.
    const std::filesystem::path& FilePath() const { return filePath; }

    // True while a Transaction scope is open.
    bool InTransaction() const { return transactionDepth > 0; }

    // A value as the text a script or a trace shows: decimal digits for an int.
    static std::string ToText(const Value& value);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    struct ConnectionDeleter {
        void operator()(sqlite3* connection) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

    enum class OpenResult { Opened, Damaged, Unavailable };

    static OpenResult Inspect(const std::filesystem::path& file, std::string& reason);
    OpenResult OpenFile(const std::filesystem::path& file, std::string& reason);
    bool OpenMemory(std::string& reason);
    bool Prepare(std::string& reason);
    void Close();
    bool Write(const std::string& key, const char* type, const Value& value);
    // Runs one prepared write. Outside a transaction a failure is logged as its own action;
    // inside one it rolls the action back and is logged when the scope ends.
    bool Step(sqlite3_stmt* statement, const std::string& what);
    void BeginAction(std::string action);
    void EndAction();
    void FailAction(const std::string& reason);
    void Notify(const std::string& key, const std::optional<Value>& value) const;
    // The row's readable value, with `present` telling a missing key from an unusable row and
    // `found` describing what an unusable row holds.
    std::optional<Value> Row(const std::string& key, bool& present, std::string& found) const;
    // The default an unusable row was read as, for this run.
    void ReadAsDefault(const std::string& key, const Value& shown, const std::string& found,
                       const char* wanted) const;
    // True when a write of `value` only restates what an unusable row was read as.
    bool KeepsUnreadable(const std::string& key, const Value& value) const;
    std::string Where() const;

    Connection connection;
    Statement selectStatement;
    Statement upsertStatement;
    Statement deleteStatement;
    Statement deleteAllStatement;
    Statement keysStatement;
    ChangeListener listener;
    std::function<void()> savedListener;
    std::filesystem::path filePath;
    bool persistent = false;
    // Per unusable key, the defaults it was read as (an int reader's, a text reader's).
    mutable std::map<std::string, std::vector<Value>> unreadable;
    mutable std::set<std::string> reported;
    int transactionDepth = 0;
    bool transactionFailed = false;
    std::string transactionAction;
    std::string transactionFailure;
};

}  // namespace engine
