/*
 * Keeps typed key-value pairs, int or string, in one SQLite table. Opening first inspects the file
 * read-only, then opens it for writing; a damaged file is moved aside and replaced by a fresh one,
 * and when no file can be used the store runs in memory. Reads go through one prepared select and
 * fall back to the caller's default, while writes and deletions all pass through Step. Step either
 * commits on its own or joins the open action, whose outermost scope commits or reports the
 * failure. The prepared statements, the connection and the action's depth and failure are shared
 * by these paths, so Close has to run before anything is reopened.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/FaultPoint.h"
#include "engine/storage/Files.h"

// Sections: statement helpers; opening and the damaged-file path; reads; writes.

namespace engine {

namespace fs = std::filesystem;

namespace {

// value has no declared type, so SQLite stores integers as integers and text as text without
// converting. Row relies on this when it compares the cell's own type with the type column.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'string')), "
    "value)";
// These two words must match the CHECK in createTable, or a new table refuses the insert.
constexpr const char* typeInt = "int";
constexpr const char* typeString = "string";
// Another instance of the game on the same folder holds the write lock only for one write.
constexpr int busyTimeoutMs = 2000;
constexpr const char* memoryOnly = "keeping progress in memory only for this run";

// The log takes one line per failure; SQLite's integrity report may span several.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// The connection's message is more exact than the general text for the code, but it describes the
// latest call on that connection, so it has to be read before a rollback or close.
std::string ErrorText(sqlite3* connection, int code) {
    std::string text = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    return text.empty() ? sqlite3_errstr(code) : text;
}

// Failures that say nothing about the file's content (no access, no space, locked by another
// process) must never move the player's progress aside; everything else means the bytes or
// the schema are not ours.
bool MeansDamaged(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. Without the mask such a read error would fall to default and
    // count as damage.
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
            return false;
        default:
            return true;
    }
}

// Leaves a prepared statement ready for its next use however the scope is left.
class StatementUse {
public:
    // Borrows the statement and does not finalize it; the store's own members stay the owners.
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    // The reset ends the statement's hold on the database, and clearing the bindings drops the
    // pointers BindText left to the caller's strings.
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so text must outlive the step.
    // The size is passed explicitly, so zero bytes inside the text are kept.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size because this call may convert the cell to UTF-8, and the
    // byte count must be that of the converted text.
    const unsigned char* text = sqlite3_column_text(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

// Runs one statement that returns at most one text cell (a pragma's answer).
int QueryText(sqlite3* connection, const char* sql, std::string& answer) {
    // When the statement gives no row, answer is left as it was and the result is still SQLITE_OK.
    // HasOurShape depends on this to see that no table exists.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        answer = ColumnText(raw, 0);
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return code;
}

// A table that merely shares the name would take writes we could not read back, so the shape
// must be exactly ours: the three columns, the key being a text primary key. No table at all
// is fine; the store makes it.
bool HasOurShape(sqlite3* connection, std::string& reason) {
    std::string kind;
    // SQLite compares table names without regard to case, so a table named KV would also stand in
    // the way of ours.
    int code = QueryText(connection,
                         "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE", kind);
    if (code != SQLITE_OK) {
        reason = ErrorText(connection, code);
        return false;
    }
    if (kind.empty()) return true;
    if (kind != "table") {
        reason = "kv is a " + kind + ", not a table";
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT name, pk, upper(type) FROM pragma_table_info('kv')";
    if (sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr) != SQLITE_OK) {
        reason = ErrorText(connection, SQLITE_ERROR);
        return false;
    }
    std::set<std::string> columns;
    bool keyIsPrimary = false;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string name = ColumnText(raw, 0);
        columns.insert(name);
        // pk is the column's place in the primary key, counted from 1, and 0 for a column outside
        // it. A key column declared INTEGER is refused here as well.
        if (name == "key" && sqlite3_column_int(raw, 1) == 1 && ColumnText(raw, 2) == "TEXT") {
            keyIsPrimary = true;
        }
    }
    sqlite3_finalize(raw);
    // Columns of someone else's beside ours do not stop the store from working.
    bool ok = columns.count("key") == 1 && columns.count("type") == 1 &&
              columns.count("value") == 1 && keyIsPrimary;
    if (!ok) reason = "table kv does not have the columns key (text primary key), type and value";
    return ok;
}

// True when the file is empty or starts like an SQLite database. Checked before SQLite opens
// the file, because opening a foreign file with journal files beside it may rewrite them.
bool LooksLikeDatabase(const fs::path& file) {
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    // A file that cannot be opened passes, so that SQLite's own open gives the reason instead of
    // the file being taken for damaged.
    if (stream == nullptr) return true;
    char header[16] = {};
    std::size_t read = std::fread(header, 1, sizeof header, stream);
    std::fclose(stream);
    // The literal has 15 characters and its closing zero byte, which makes the 16 bytes compared.
    // A file of 1 to 15 bytes is too short for the header and is refused.
    return read == 0 || (read == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

std::string DamagedSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is local time down to the second, so two moves within one second get the same
    // suffix; MoveAside tells them apart with a counter.
    return std::string(".damaged-") + stamp;
}

bool AnyExists(const fs::path& file) {
    std::error_code error;
    // A leftover journal alone makes the name count as taken, so a moved database never ends up
    // beside the journal of another. Links are not followed, so a link to nowhere takes the name
    // too.
    for (const char* tail : {"", "-wal", "-shm"}) {
        fs::path candidate = file;
        candidate += tail;
        if (fs::symlink_status(candidate, error).type() != fs::file_type::not_found) return true;
    }
    return false;
}

// Moves the database and its journal files to a dated name that no earlier move has taken.
// The journal files keep their -wal/-shm endings so the sqlite3 tool still reads the moved copy.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& reason) {
    fs::path base = file;
    base += DamagedSuffix();
    movedTo = base;
    // The number is always added to base, not to the last try: with base and base-1 taken, the
    // result is base-2.
    for (int attempt = 1; AnyExists(movedTo); ++attempt) {
        movedTo = base;
        movedTo += "-" + std::to_string(attempt);
    }
    for (const char* tail : {"", "-wal", "-shm"}) {
        fs::path from = file;
        from += tail;
        fs::path to = movedTo;
        // The ending goes after the number: a second copy's journal becomes base-1-wal, which
        // matches its database base-1.
        to += tail;
        std::error_code error;
        if (fs::symlink_status(from, error).type() == fs::file_type::not_found) continue;
        fs::rename(from, to, error);
        if (error) {
            reason = "cannot move " + Files::Quoted(from) + ": " + error.message();
            return false;
        }
    }
    return true;
}

}  // namespace

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void KeyValueStore::ConnectionDeleter::operator()(sqlite3* connection) const {
    // The v2 close accepts a connection that still has statements and delays the real closing
    // until they are finalized, which is why Close releases them first.
    sqlite3_close_v2(connection);
}

// Close frees the statements ahead of the connection whatever order the members are declared in.
KeyValueStore::~KeyValueStore() { Close(); }

// Tries the file, then a fresh file after moving a damaged one aside, then memory. The result is
// never null: even if the memory store fails to open, the caller gets a store whose reads give
// defaults and whose writes log an error.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataFolder) {
    auto store = std::make_unique<KeyValueStore>(Token());
    fs::path file = dataFolder / fileName;

    std::error_code folderError;
    fs::create_directories(dataFolder, folderError);
    // What counts is whether a folder stands there now, not what create_directories answered.
    if (!fs::is_directory(dataFolder, folderError)) {
        std::string why = folderError ? folderError.message() : "the path is not a folder";
        Log::Error("Cannot create data folder " + Files::Quoted(dataFolder) +
                   " for saved progress " + Files::Quoted(file) + " (" + why + "); " + memoryOnly);
        store->OpenMemory(why);
        return store;
    }

    std::string reason;
    OpenResult result = store->OpenFile(file, reason);
    if (result == OpenResult::Opened) return store;

    // The file may be in order but out of reach, for example locked by another process, so it
    // stays where it is for a later run.
    if (result == OpenResult::Unavailable) {
        Log::Error("Cannot open saved progress " + Files::Quoted(file) + " (" + reason + "); " +
                   memoryOnly);
        store->OpenMemory(reason);
        return store;
    }

    store->Close();
    fs::path movedTo;
    std::string moveReason;
    std::string damaged = "Saved progress " + Files::Quoted(file) + " is damaged (" + reason + ")";
    if (!MoveAside(file, movedTo, moveReason)) {
        Log::Error(damaged + " and " + moveReason + "; " + memoryOnly);
        store->OpenMemory(moveReason);
        return store;
    }
    std::string freshReason;
    // The path is free after the move, so the inspection finds nothing to object to and SQLite
    // creates a new database there.
    if (store->OpenFile(file, freshReason) != OpenResult::Opened) {
        store->Close();
        Log::Error(damaged + "; moved it to " + Files::Quoted(movedTo) +
                   ", but a fresh store cannot be opened (" + freshReason + "); " + memoryOnly);
        store->OpenMemory(freshReason);
        return store;
    }
    // Logged only once the outcome is known, so one line tells both the damage and what became of
    // it.
    Log::Error(damaged + "; moved it to " + Files::Quoted(movedTo) + " and started fresh progress");
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    auto store = std::make_unique<KeyValueStore>(Token());
    std::string reason;
    if (!store->OpenMemory(reason)) {
        Log::Error("Cannot open a store in memory (" + reason + "); nothing will be kept");
    }
    return store;
}

// Judges the file without changing it. Opened means only that nothing speaks against opening it
// for writing; no connection is left behind.
KeyValueStore::OpenResult KeyValueStore::Inspect(const fs::path& file, std::string& reason) {
    std::error_code error;
    // A file that does not exist yet lands here and is created later by OpenFile.
    if (fs::status(file, error).type() != fs::file_type::regular) return OpenResult::Opened;
    if (!LooksLikeDatabase(file)) {
        reason = "file is not a database";
        return OpenResult::Damaged;
    }
    // Read-only, so a damaged file and its journal keep the bytes they had when moved aside.
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand out a connection even when the open failed. It holds the error message and
    // must be closed, so it gets its owner before code is checked.
    Connection reader(raw);
    auto fail = [&](int failure) {
        reason = ErrorText(reader.get(), failure);
        return MeansDamaged(failure) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(reader.get(), 1);
    sqlite3_busy_timeout(reader.get(), busyTimeoutMs);
    std::string answer;
    if ((code = QueryText(reader.get(), "PRAGMA quick_check", answer)) != SQLITE_OK) {
        return fail(code);
    }
    // quick_check answers with the single row "ok", or with one row per problem, of which
    // QueryText takes the first.
    if (answer != "ok") {
        reason = "integrity check: " + OneLine(answer);
        return OpenResult::Damaged;
    }
    return HasOurShape(reader.get(), reason) ? OpenResult::Opened : OpenResult::Damaged;
}

// Leaves the store either fully ready, with connection, statements and persistent set, or closed
// with the cause in reason.
KeyValueStore::OpenResult KeyValueStore::OpenFile(const fs::path& file, std::string& reason) {
    Close();
    OpenResult inspected = Inspect(file, reason);
    if (inspected != OpenResult::Opened) return inspected;

    filePath = file;
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The connection is owned before code is checked, so fail can read its message and Close can
    // release it.
    connection.reset(raw);
    auto fail = [&](int failure) {
        // The message has to be copied before Close, which destroys the connection it comes from.
        reason = ErrorText(connection.get(), failure);
        Close();
        return MeansDamaged(failure) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(connection.get(), 1);
    sqlite3_busy_timeout(connection.get(), busyTimeoutMs);

    std::string answer;
    // With FULL, SQLite syncs the WAL at each commit, so a finished write survives a power cut and
    // not just a killed process.
    if ((code = QueryText(connection.get(), "PRAGMA synchronous=FULL", answer)) != SQLITE_OK) {
        return fail(code);
    }
    if ((code = QueryText(connection.get(), "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) {
        return fail(code);
    }
    if (answer != "wal") {
        Log::Warning("Saved progress " + Files::Quoted(file) +
                     " cannot use the WAL journal (it uses " + answer +
                     "); writes stay durable but slower");
    }
    if ((code = sqlite3_exec(connection.get(), createTable, nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
        return fail(code);
    }
    // Another process may have changed the file since it was inspected.
    if (!HasOurShape(connection.get(), reason) || !Prepare(reason)) {
        Close();
        return OpenResult::Damaged;
    }
    // Set last, so it is true only for a store on disk whose table and statements are ready.
    persistent = true;
    return OpenResult::Opened;
}

// The data lives as long as this connection, so Close discards it. filePath stays empty and
// persistent false, which makes Where answer "(in memory)".
bool KeyValueStore::OpenMemory(std::string& reason) {
    Close();
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.reset(raw);
    if (code == SQLITE_OK) {
        code = sqlite3_exec(connection.get(), createTable, nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        reason = ErrorText(connection.get(), code);
        Close();
        return false;
    }
    if (!Prepare(reason)) {
        Close();
        return false;
    }
    return true;
}

// Prepares the statements once for the life of the connection. On failure some may already be set,
// so the callers Close the store.
bool KeyValueStore::Prepare(std::string& reason) {
    struct Entry {
        Statement& statement;
        const char* sql;
    };
    // The upsert's ON CONFLICT (key) prepares only when key has a unique constraint, which is one
    // reason HasOurShape insists on the primary key.
    Entry entries[] = {
        {selectStatement, "SELECT type, value FROM kv WHERE key = ?1"},
        {upsertStatement,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {deleteStatement, "DELETE FROM kv WHERE key = ?1"},
        {deleteAllStatement, "DELETE FROM kv"},
        {keysStatement, "SELECT key FROM kv ORDER BY key"},
    };
    for (Entry& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(connection.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw,
                               nullptr) != SQLITE_OK) {
            reason = ErrorText(connection.get(), SQLITE_ERROR);
            // raw is null after a failed prepare, and finalizing null does nothing.
            sqlite3_finalize(raw);
            return false;
        }
        entry.statement.reset(raw);
    }
    return true;
}

// May be called on a store that is already closed, as the open functions do first. An open action
// is failed before the connection goes, because its rollback needs that connection.
void KeyValueStore::Close() {
    // A scope still open when the store is replaced keeps its depth; its end finds no
    // connection and reports the action as not kept.
    if (transactionDepth > 0 && !transactionFailed) FailAction("the store was closed");
    // Statements first: a connection with live statements would stay open as a zombie.
    selectStatement.reset();
    upsertStatement.reset();
    deleteStatement.reset();
    deleteAllStatement.reset();
    keysStatement.reset();
    connection.reset();
    filePath.clear();
    persistent = false;
}

// Gives three answers. A value with present true is readable; nullopt with present true means a
// row that cannot be read, described in found; nullopt with present false means no row, a failed
// read (logged here) or no open store.
std::optional<KeyValueStore::Value> KeyValueStore::Row(const std::string& key, bool& present,
                                                      std::string& found) const {
    present = false;
    if (!selectStatement) return std::nullopt;
    sqlite3_stmt* statement = selectStatement.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        Log::Error("Cannot read key '" + key + "' from saved progress " + Where() + ": " +
                   ErrorText(connection.get(), code));
        return std::nullopt;
    }
    present = true;
    std::string type = ColumnText(statement, 0);
    // Asked before ColumnText touches this cell, because a text conversion leaves the cell's type
    // undefined.
    int valueType = sqlite3_column_type(statement, 1);
    if (type == typeInt && valueType == SQLITE_INTEGER) {
        sqlite3_int64 number = sqlite3_column_int64(statement, 1);
        // The file can hold 64-bit numbers: 2147483648 is one above INT_MAX and is reported
        // instead of being cut to a negative int.
        if (number >= INT_MIN && number <= INT_MAX) return Value(static_cast<int>(number));
        found = "the number " + std::to_string(number) + ", outside 32 bits";
        return std::nullopt;
    }
    // Anything but NULL can be read as text, so a bare 42 stored under the type string comes back
    // as "42".
    if (type == typeString && valueType != SQLITE_NULL) return Value(ColumnText(statement, 1));
    // A row edited by hand into something we cannot read.
    switch (valueType) {
        case SQLITE_NULL: found = "no value (NULL)"; break;
        case SQLITE_FLOAT: found = "the number " + ColumnText(statement, 1); break;
        case SQLITE_BLOB: found = "raw bytes"; break;
        default: found = "the text \"" + OneLine(ColumnText(statement, 1)) + "\""; break;
    }
    // The CHECK in createTable forbids other type words, but HasOurShape also accepts an existing
    // table that lacks this CHECK.
    if (type != typeInt && type != typeString) found += " of the unknown type '" + type + "'";
    return std::nullopt;
}

// An unreadable row looks like a missing key here: nothing is logged about it and no default is
// remembered.
std::optional<KeyValueStore::Value> KeyValueStore::Get(const std::string& key) const {
    bool present = false;
    std::string found;
    return Row(key, present, found);
}

bool KeyValueStore::FirstReportOf(const std::string& key) const {
    // insert reports whether the key was new, so a value read again and again fills the log with
    // one line only.
    return reported.insert(key).second;
}

void KeyValueStore::ReadAsDefault(const std::string& key, const Value& shown,
                                  const std::string& found, const char* wanted) const {
    // Each distinct default is noted before the check for an earlier report, so a key read once
    // with 0 and once with 1 remembers both though it is logged once.
    std::vector<Value>& shownAs = unreadable[key];
    if (std::find(shownAs.begin(), shownAs.end(), shown) == shownAs.end()) shownAs.push_back(shown);
    if (!FirstReportOf(key)) return;
    std::string shownText = std::holds_alternative<int>(shown)
                                ? std::to_string(std::get<int>(shown))
                                : "\"" + std::get<std::string>(shown) + "\"";
    Log::Error("Saved value of '" + key + "' in " + Where() + " is " + found + ", not " + wanted +
               "; it reads as " + shownText + " and is kept until the game changes it");
}

// Tells whether a write would only store the default that an unreadable row was shown as. If a row
// holds "abc" and GetInt gave 0, then SetInt of 0 leaves "abc" in place, while SetInt of 5
// replaces it.
bool KeyValueStore::KeepsUnreadable(const std::string& key, const Value& value) const {
    auto it = unreadable.find(key);
    return it != unreadable.end() &&
           std::find(it->second.begin(), it->second.end(), value) != it->second.end();
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    bool present = false;
    std::string found;
    std::optional<Value> value = Row(key, present, found);
    // The type must match and text is never parsed: a stored string "12" gives defaultValue and a
    // report, not 12.
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    if (!present) return defaultValue;
    // Row fills found only for rows it cannot read; here it read a string where a number was
    // wanted, so the description is made now.
    if (value) found = "the text \"" + OneLine(std::get<std::string>(*value)) + "\"";
    ReadAsDefault(key, Value(defaultValue), found, "a whole number");
    return defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
    bool present = false;
    std::string found;
    std::optional<Value> value = Row(key, present, found);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(*value);
    }
    if (!present) return defaultValue;
    // The mirror case of GetInt: a stored whole number 7 is not turned into "7" but reported, and
    // the default is returned.
    if (value) found = "the whole number " + std::to_string(std::get<int>(*value));
    ReadAsDefault(key, Value(defaultValue), found, "text");
    return defaultValue;
}

// Asks only whether a row exists, so it is true even for a value that GetInt and GetString would
// replace by the default.
bool KeyValueStore::HasKey(const std::string& key) const {
    if (!selectStatement) return false;
    StatementUse use(selectStatement.get());
    BindText(selectStatement.get(), 1, key);
    return sqlite3_step(selectStatement.get()) == SQLITE_ROW;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    if (!keysStatement) return keys;
    StatementUse use(keysStatement.get());
    // The keys are copied out in byte order, so the statement is reset before the caller works
    // with the list.
    while (sqlite3_step(keysStatement.get()) == SQLITE_ROW) {
        keys.push_back(ColumnText(keysStatement.get(), 0));
    }
    return keys;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    if (KeepsUnreadable(key, Value(value))) return;
    if (!Write(key, typeInt, Value(value))) return;
    // Forgotten only after the write went through; if it fails, the unreadable row is still there
    // and stays protected. Inside an action, the listener hears of the value before the commit.
    unreadable.erase(key);
    Notify(key, Value(value));
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    // Same order as in SetInt: protect an unreadable row, write, forget the protection, notify.
    if (KeepsUnreadable(key, Value(value))) return;
    if (!Write(key, typeString, Value(value))) return;
    unreadable.erase(key);
    Notify(key, Value(value));
}

bool KeyValueStore::Write(const std::string& key, const char* type, const Value& value) {
    if (!upsertStatement) {
        Log::Error("Cannot save key '" + key + "': no store is open");
        return false;
    }
    sqlite3_stmt* statement = upsertStatement.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    // The cell's type follows the alternative held in value, and type has to name the same one, or
    // Row could not read the pair back.
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *number);
    } else {
        BindText(statement, 3, std::get<std::string>(value));
    }
    return Step(statement, "key '" + key + "'");
}

// Runs a write, alone or as part of an action. Alone, it commits by itself and logs its own
// failure; in an action, a failure is handed to FailAction and EndAction logs it once for the
// whole action.
bool KeyValueStore::Step(sqlite3_stmt* statement, const std::string& what) {
    // A failed action is rolled back whole; its later writes would only land on their own.
    if (transactionDepth > 0 && transactionFailed) return false;
    if (transactionDepth == 0) FaultPoint::Reach("store write");
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        // Outside an action the step has already committed, so the data is saved now. Inside one,
        // that is true only after EndAction commits.
        if (transactionDepth == 0 && savedListener) savedListener();
        return true;
    }
    std::string reason = ErrorText(connection.get(), code);
    if (transactionDepth > 0) {
        FailAction(what + ": " + reason);
    } else {
        Log::Error("Cannot save " + what + " to saved progress " + Where() + ": " + reason +
                   "; the game goes on without it");
    }
    return false;
}

KeyValueStore::Transaction::Transaction(KeyValueStore& owner, std::string action)
    : store(&owner) {
    store->BeginAction(std::move(action));
}

KeyValueStore::Transaction::Transaction(KeyValueStore* owner, std::string action)
    : store(owner) {
    // A null owner makes the scope do nothing, so callers without a store need no branch of their
    // own.
    if (store) store->BeginAction(std::move(action));
}

KeyValueStore::Transaction::~Transaction() {
    // Leaving the outermost scope is what commits; only a failure noted on the way turns it into a
    // rollback.
    if (store) store->EndAction();
}

void KeyValueStore::BeginAction(std::string action) {
    // Inner scopes join the outer one and their names are dropped. Depth goes 0, 1, 2 on entry and
    // 2, 1, 0 on exit, and only the steps between 0 and 1 begin and commit.
    if (transactionDepth++ > 0) return;
    transactionAction = std::move(action);
    transactionFailed = false;
    transactionFailure.clear();
    if (!connection) {
        // The depth is already raised, so the matching EndAction still runs and reports the
        // failure.
        FailAction("no store is open");
        return;
    }
    // IMMEDIATE takes the write lock now, so the commit cannot meet another writer halfway.
    int code = sqlite3_exec(connection.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) FailAction(ErrorText(connection.get(), code));
}

void KeyValueStore::FailAction(const std::string& reason) {
    // The first cause is the one worth reporting, and the rollback must not run a second time.
    if (transactionFailed) return;
    transactionFailed = true;
    transactionFailure = reason;
    // SQLite may already have rolled back on its own (a full disk does); then there is nothing
    // left to undo.
    if (connection && sqlite3_get_autocommit(connection.get()) == 0) {
        sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void KeyValueStore::EndAction() {
    // An end without a begin is ignored; otherwise the depth drops, and only the outermost scope
    // goes on.
    if (transactionDepth == 0 || --transactionDepth > 0) return;
    if (!transactionFailed && connection) {
        FaultPoint::Reach("store commit");
        int code = sqlite3_exec(connection.get(), "COMMIT", nullptr, nullptr, nullptr);
        // A failed commit leaves the transaction open, so FailAction rolls it back and the block
        // below reports it.
        if (code != SQLITE_OK) FailAction(ErrorText(connection.get(), code));
        // Called once per action however many writes it held, and not at all when the action
        // failed.
        if (!transactionFailed && savedListener) savedListener();
    }
    if (transactionFailed) {
        Log::Error("Cannot save " + transactionAction + " to saved progress " + Where() + " (" +
                   transactionFailure +
                   "); none of it is kept, what was saved before stays, and the game goes on");
    }
    // Cleared so that the next action starts without this one's failure or name.
    transactionFailed = false;
    transactionAction.clear();
    transactionFailure.clear();
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (!deleteStatement) return;
    bool deleted = false;
    {
        // The inner block resets the statement before Notify, so a listener that calls back into
        // the store finds it ready for use.
        StatementUse use(deleteStatement.get());
        BindText(deleteStatement.get(), 1, key);
        if (!Step(deleteStatement.get(), "the deletion of key '" + key + "'")) return;
        // Counts the rows removed: 0 for a key that was not there, and then the listener is not
        // called.
        deleted = sqlite3_changes(connection.get()) > 0;
    }
    unreadable.erase(key);
    if (deleted) Notify(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    if (!deleteAllStatement) return;
    // Listed before the deletion, since afterwards nothing is left to name the keys for the
    // listener.
    std::vector<std::string> keys = Keys();
    {
        StatementUse use(deleteAllStatement.get());
        if (!Step(deleteAllStatement.get(), "the deletion of every key")) return;
    }
    unreadable.clear();
    // Every statement has been reset by now, so the listener may use the store again.
    for (const std::string& key : keys) Notify(key, std::nullopt);
}

void KeyValueStore::SetChangeListener(ChangeListener changeListener) {
    // There is one listener at a time: a new one replaces the old, and an empty one turns
    // notification off.
    listener = std::move(changeListener);
}

void KeyValueStore::Notify(const std::string& key, const std::optional<Value>& value) const {
    // A nullopt value tells the listener that the key was deleted.
    if (listener) listener(key, value);
}

std::string KeyValueStore::Where() const {
    return filePath.empty() ? std::string("(in memory)") : Files::Quoted(filePath);
}

std::string KeyValueStore::ToText(const Value& value) {
    // The type is lost in the text: the number 7 and the string "7" both give 7.
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

}  // namespace engine
