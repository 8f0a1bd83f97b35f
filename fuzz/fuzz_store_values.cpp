// Fuzzes how the store reads the values a player's database can hold: the input becomes one
// row of a real store file (its type text and a value of any SQLite kind), which is then read
// as an int and as text, written back as read, and replaced. Reading never fails, a value is
// reported at most once, and the row is kept until a real change replaces it.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/Wallet.h"

namespace fs = std::filesystem;

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_store_values: %s\n", what);
    std::abort();
}

fs::path Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("vr_fuzz_store_" + std::to_string(::getpid()));
    return folder;
}

int errorLines = 0;

// The row as the input says: byte 0 picks the value's kind and the type text, the rest is the
// value (8 bytes of an integer or a real, or text or bytes).
bool WriteRow(const uint8_t* data, size_t size) {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    sqlite3* db = nullptr;
    if (sqlite3_open((Folder() / engine::KeyValueStore::fileName).c_str(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db,
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK "
                 "(type IN ('int', 'string')), value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kv VALUES ('k', ?1, ?2)", -1, &insert, nullptr);
    const uint8_t pick = size > 0 ? data[0] : 0;
    const uint8_t* value = size > 0 ? data + 1 : data;
    const size_t length = size > 0 ? size - 1 : 0;
    sqlite3_bind_text(insert, 1, (pick & 1) ? "string" : "int", -1, SQLITE_STATIC);
    int64_t number = 0;
    double real = 0;
    std::memcpy(&number, value, length < 8 ? length : 8);
    std::memcpy(&real, value, length < 8 ? length : 8);
    switch ((pick >> 1) % 5) {
        case 0: sqlite3_bind_int64(insert, 2, number); break;
        case 1: sqlite3_bind_double(insert, 2, real); break;
        case 2:
            sqlite3_bind_text(insert, 2, reinterpret_cast<const char*>(value),
                              static_cast<int>(length), SQLITE_TRANSIENT);
            break;
        case 3: sqlite3_bind_blob(insert, 2, value, static_cast<int>(length), SQLITE_TRANSIENT);
            break;
        default: sqlite3_bind_null(insert, 2); break;
    }
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

std::string Quoted() {
    sqlite3* db = nullptr;
    sqlite3_open((Folder() / engine::KeyValueStore::fileName).c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT type || '|' || quote(value) FROM kv WHERE key = 'k'", -1,
                       &select, nullptr);
    std::string row = "(absent)";
    if (sqlite3_step(select) == SQLITE_ROW)
        row = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return row;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    engine::Log::AddListener([](engine::LogKind kind, const std::string&) {
        if (kind == engine::LogKind::Error) ++errorLines;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteRow(data, size)) return 0;
    const std::string before = Quoted();
    {
        errorLines = 0;
        auto store = engine::KeyValueStore::Open(Folder());
        const int asInt = store->GetInt("k", -7);
        const std::string asText = store->GetString("k", "default");
        store->GetInt("k", -7);
        store->GetString("k", "default");
        if (errorLines > 1) Fail("one value reported more than once");
        const bool unusable = store->HasKey("k") && !store->Get("k");
        int64_t cash = 0;
        Wallet::ParseCash(asText, cash);
        // Writing back what was read is no change.
        store->SetInt("k", asInt);
        store->SetString("k", asText);
        if (unusable && Quoted() != before) Fail("an unreadable row was overwritten");
        store->SetInt("k", asInt == 12345 ? 54321 : 12345);
        if (store->GetInt("k", -7) != (asInt == 12345 ? 54321 : 12345))
            Fail("a real change did not replace the row");
    }
    return 0;
}
