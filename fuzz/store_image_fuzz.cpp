// Arbitrary bytes as the image of a store file, opened in memory (no folder, no disk, no worker
// thread), through the checks every open makes: SQLite's quick check, whether the file is ours,
// then adopting it (the table brought up to date, each row given its check). It must never crash;
// every row of the right shape in a file that passes must carry a check it passes, and adopting it
// must leave a file the next open accepts as it is. The whole open, with its files, is
// fuzz_store's.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/store/StoreFile.h"

namespace {

// The input as the main database of a fresh in-memory connection; null when SQLite refuses it.
sqlite3* openImage(const uint8_t* data, std::size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (!image) std::abort();
    if (size) std::memcpy(image, data, size);
    // A store is kept in WAL mode (header bytes 18 and 19); an image in memory cannot be, and
    // SQLite would refuse it. The pages are what is fuzzed here.
    if (size >= 20 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
    const int rc =
        sqlite3_deserialize(db, "main", image, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The rows the game can read: a key, an integer value, and a kind whose text, up to a zero byte,
// is one of the two. A kind kept as a blob of the same bytes reads the same: one bit flipped in a
// row's header turns the text "int" into exactly that, and the row's own check then still passes,
// since the key, the kind and the value it covers are whole.
std::size_t wellFormedRows(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM (SELECT key, value, CAST(kind AS TEXT) AS k FROM kv) "
                       "WHERE key IS NOT NULL AND typeof(value) = 'integer' AND "
                       "(CASE WHEN instr(k, char(0)) > 0 THEN substr(k, 1, instr(k, char(0)) - 1) "
                       "ELSE k END) IN ('int', 'bool')",
                       -1, &st, nullptr);
    const std::size_t n =
        sqlite3_step(st) == SQLITE_ROW ? std::size_t(sqlite3_column_int64(st, 0)) : 0;
    sqlite3_finalize(st);
    return n;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    sqlite3* db = openImage(data, size);
    if (!db) return 0;
    std::string reason;
    if (engine::storefile::vet(db, reason) == SQLITE_OK &&
        exec(db, "BEGIN IMMEDIATE") == SQLITE_OK) {
        const bool adopted = engine::storefile::adopt(db, reason) == SQLITE_OK;
        if (exec(db, adopted ? "COMMIT" : "ROLLBACK") != SQLITE_OK) exec(db, "ROLLBACK");
        if (adopted) {
            // Every row of the right shape now carries a check it passes.
            if (engine::storefile::believed(db).size() != wellFormedRows(db)) std::abort();
            // What was adopted opens again, and is adopted again, without a word against it.
            std::string again;
            if (engine::storefile::vet(db, again) != SQLITE_OK || !again.empty()) std::abort();
            if (exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) std::abort();
            if (engine::storefile::adopt(db, again) != SQLITE_OK) std::abort();
            exec(db, "COMMIT");
        }
    }
    sqlite3_close(db);
    return 0;
}
