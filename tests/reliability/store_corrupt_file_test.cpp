// A corrupt profile is moved aside exactly as it was: not one byte of the player's file changed
// on the way out, whatever journal mode it was kept in, and the log says what was wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

using testenv::readFile;

// A real store file of 1 KB pages with a few hundred keys, in the given journal mode, with the
// fifth page overwritten (so the header still says SQLite and only the check finds the damage).
std::string damagedDatabase(const std::string& journalMode) {
    const std::string dir = testenv::makeTempDir("candybox-damaged");
    const std::string path = dir + "/made.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA journal_mode=" + journalMode).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value "
                 "INTEGER NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 400; ++i)
        sqlite3_exec(db,
                     ("INSERT INTO kv VALUES('pass_score_" + std::to_string(i) + "', 'int', " +
                      std::to_string(i) + ")")
                         .c_str(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readFile(path);
    if (bytes.size() > 5 * 1024) bytes.replace(4 * 1024 + 100, 300, 300, 'A');
    return bytes;
}

}  // namespace

TEST(StoreCorruptFile, MovedAsideByteForByteWithAReason) {
    engine::setLogToStderr(false);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", std::string(3000, 'x')},
        {"a damaged page, rollback journal", damagedDatabase("DELETE")},
        {"a damaged page, WAL", damagedDatabase("WAL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 2000u);
        const fs::path dir = testenv::makeTempDir("candybox-corrupt-file");
        std::ofstream(dir / KeyValueStore::kFileName, std::ios::binary) << c.bytes;
        engine::clearRecentLogLines();

        KeyValueStore store(dir.string());
        EXPECT_FALSE(store.isInMemory()) << "a fresh store takes the corrupt one's place";
        store.setIntegerForKey("levelNum", 3);
        EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 3);

        int moved = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") ||
                name.ends_with("-shm"))
                continue;
            ++moved;
            EXPECT_EQ(readFile(e.path()), c.bytes) << "the moved file is not the player's file";
        }
        EXPECT_EQ(moved, 1);
        bool saidWhy = false;
        for (const std::string& l : engine::recentLogLines())
            saidWhy = saidWhy || (l.find("is corrupt (") != std::string::npos &&
                                  l.find("(not an error)") == std::string::npos);
        EXPECT_TRUE(saidWhy) << "the log line must say what was wrong";
    }
}
