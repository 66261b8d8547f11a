// The store file damaged on the disk: cut short at every length, cut with its WAL beside it, a
// byte flipped in a value, a key or a check. Whatever the damage, the game starts (never in
// memory for it), never believes a damaged value, keeps the damaged file aside whole with a log
// line, and carries over what still passes its check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

using testenv::readFile;

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool logHas(const std::string& needle) {
    for (const std::string& l : engine::recentLogLines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

std::vector<fs::path> movedAside(const std::string& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// What a player's store holds (the flipped-value fixture is a best score of 86900).
const std::map<std::string, int> kSaved = {
    {"count_bomb", 4},   {"count_magic", 1},      {"levelNum", 17},
    {"level_star_3", 2}, {"pass_score_3", 86900}, {"noend_highest_score", 5120},
};

// The store's own file holding kSaved, made by the store: everything checkpointed into the main
// file when `checkpointed`, else (a run killed before its flush) everything still in the WAL.
// `smallPages` starts it from a save of an older version with 512-byte pages, so that a sweep
// over every length stays short.
struct StoreFiles {
    std::string main;
    std::string wal;
};

StoreFiles realStore(bool checkpointed, bool smallPages = false) {
    const std::string dir = testenv::makeTempDir("candybox-store-real");
    if (smallPages) {
        sqlite3* db = nullptr;
        sqlite3_open((fs::path(dir) / KeyValueStore::kFileName).c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA page_size=512; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind "
                     "TEXT NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    {
        KeyValueStore store(dir);
        for (const auto& [key, value] : kSaved) store.setIntegerForKey(key, value);
        if (checkpointed) {
            store.flush();
            store.flushPending();
            store.waitForSync();
        }
    }
    const fs::path file = fs::path(dir) / KeyValueStore::kFileName;
    return {readFile(file), checkpointed ? "" : readFile(file.string() + "-wal")};
}

// Opens the store on `files` in a folder of its own and checks what every damaged file must
// give. Answers the folder.
std::string openDamaged(const StoreFiles& files, bool expectMovedAside) {
    const std::string dir = testenv::makeTempDir("candybox-store-damaged");
    const fs::path file = fs::path(dir) / KeyValueStore::kFileName;
    writeFile(file, files.main);
    if (!files.wal.empty()) writeFile(file.string() + "-wal", files.wal);
    engine::clearRecentLogLines();
    KeyValueStore store(dir);
    EXPECT_FALSE(store.isInMemory()) << "damage is no reason to lose the rest of the run";
    for (const auto& [key, value] : kSaved) {
        const int seen = store.getIntegerForKey(key, -1);
        EXPECT_TRUE(seen == value || seen == -1) << key << " reads " << seen;
    }
    for (const auto& e : store.entries())
        EXPECT_TRUE(kSaved.count(e.key) && kSaved.at(e.key) == e.value) << e.key;
    const auto aside = movedAside(dir);
    if (expectMovedAside) {
        EXPECT_TRUE(logHas("is corrupt")) << "no line about the damaged file";
        if (aside.empty()) {
            ADD_FAILURE() << "the damaged file was not kept";
            return dir;
        }
        EXPECT_TRUE(readFile(aside[0]) == files.main) << "not kept whole";
        if (!files.wal.empty()) {
            EXPECT_TRUE(readFile(aside[0].string() + "-wal") == files.wal) << "WAL not kept";
        }
    }
    store.setIntegerForKey("after", 1);
    store.reopen();
    EXPECT_EQ(store.getIntegerForKey("after", 0), 1) << "the store that took its place works";
    return dir;
}

}  // namespace

// Every length the file may have been cut to (a full disk, a copy that stopped, a bad sync).
TEST(StoreDamage, AFileCutAtAnyLengthIsSetAside) {
    engine::setLogToStderr(false);
    const StoreFiles whole = realStore(true, true);
    ASSERT_GE(whole.main.size(), 1024u);
    for (std::size_t length = 1; length < whole.main.size(); ++length) {
        SCOPED_TRACE(length);
        openDamaged({whole.main.substr(0, length), ""}, true);
        if (::testing::Test::HasFailure()) break;  // one length tells the story
    }
}

// The WAL holds the whole profile (the run was killed before a flush) when the main file is cut.
TEST(StoreDamage, AFileCutBesideItsWalKeepsTheWal) {
    engine::setLogToStderr(false);
    const StoreFiles whole = realStore(false);
    ASSERT_FALSE(whole.wal.empty());
    const struct {
        const char* name;
        std::size_t length;
    } cases[] = {
        {"cut to nothing", 0},
        {"cut to one byte", 1},
        {"its last byte missing", whole.main.size() - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDamaged({whole.main.substr(0, c.length), whole.wal}, true);
    }
}

// One flipped bit in the table page: in a value, in a key, in a value's check. SQLite reads each
// as a sound row; the check refuses it, and the rest of the profile is carried over.
TEST(StoreDamage, AFlippedBitIsNeverBelieved) {
    engine::setLogToStderr(false);
    const StoreFiles whole = realStore(true);
    // A row is stored as its key, "int", the value (3 bytes for 86900) and the check (8 bytes).
    const std::string key = "pass_score_3";
    const std::size_t at = whole.main.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + key.size() + 3;
    const struct {
        const char* name;
        std::size_t offset;
    } cases[] = {
        {"in the value", value + 1},
        {"in the key", at + key.size() - 1},
        {"in the check", value + 3 + 4},
    };
    // A file last written in rollback-journal mode too: the switch to WAL would rewrite its
    // header, and the damaged file must still go aside exactly as it was.
    for (const bool rollbackJournal : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rollbackJournal ? ", rollback journal" : ", WAL"));
            std::string bytes = whole.main;
            if (rollbackJournal) bytes[18] = bytes[19] = 1;  // the header's write and read versions
            bytes[c.offset] = char(bytes[c.offset] ^ 0x08);
            const std::string dir = openDamaged({bytes, ""}, true);
            KeyValueStore store(dir);
            EXPECT_EQ(store.getIntegerForKey(key, -1), -1) << "a damaged value read as true";
            EXPECT_EQ(store.getIntegerForKey("pass_score_2", -1), -1) << "a renamed key believed";
            EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 17)
                << "the sound rows are carried over";
            EXPECT_EQ(store.getIntegerForKey("count_bomb", 0), 4);
        }
    }
}

// A bit flipped in a row's header may keep every byte and change only how one is typed: the kind
// "int" (text of 3 bytes, type 19) turns into a blob of the same 3 bytes (type 18). Nothing the
// row holds is changed and its check passes, so the value is read as it was and the file is kept.
TEST(StoreDamage, AKindRetypedAsTheSameBytesIsStillRead) {
    engine::setLogToStderr(false);
    const StoreFiles whole = realStore(true);
    const std::string key = "pass_score_3";
    const std::size_t at = whole.main.find(key);
    ASSERT_NE(at, std::string::npos);
    // The row's header ends with the types of its key, kind, value and check, one byte each.
    std::string bytes = whole.main;
    ASSERT_EQ(int(bytes[at - 3]), 19) << "not the kind's type";
    bytes[at - 3] = char(18);
    const std::string dir = openDamaged({bytes, ""}, false);
    EXPECT_TRUE(movedAside(dir).empty()) << "a file with nothing changed was set aside";
    KeyValueStore store(dir);
    EXPECT_EQ(store.getIntegerForKey(key, -1), 86900);
}
