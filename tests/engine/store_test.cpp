#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"
#include "support/Unprivileged.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

bool logMentions(const std::string& word) {
    for (const std::string& l : engine::recentLogLines())
        if (l.find(word) != std::string::npos) return true;
    return false;
}

// Runs SQL against the store file behind the store's back, as a player's editor would.
void editByHand(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearRecentLogLines();
        dir_ = testenv::makeTempDir("store");
        ASSERT_FALSE(dir_.empty());
    }
    std::string path() const { return (fs::path(dir_) / KeyValueStore::kFileName).string(); }
    std::string dir_;
};

}  // namespace

TEST_F(StoreTest, ValuesRoundTripAndSurviveAReopen) {
    // Keys that would change the statement if they were pasted into SQL.
    const std::vector<std::string> keys = {"count_bomb",
                                           "level_star_44",
                                           "a'b",
                                           "x'); DROP TABLE kv;--",
                                           "",
                                           "键",
                                           std::string("nul\0inside", 10)};
    KeyValueStore store(dir_);
    ASSERT_FALSE(store.isInMemory());
    for (std::size_t i = 0; i < keys.size(); ++i) store.setIntegerForKey(keys[i], int(i) * 7 - 3);
    store.setBoolForKey("music_open", false);
    store.setIntegerForKey("min", INT_MIN);
    store.setIntegerForKey("max", INT_MAX);
    store.reopen();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.getIntegerForKey(keys[i], 99), int(i) * 7 - 3) << keys[i];
    EXPECT_FALSE(store.getBoolForKey("music_open", true));
    EXPECT_EQ(store.getIntegerForKey("min", 0), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max", 0), INT_MAX);
    EXPECT_EQ(store.entries().size(), keys.size() + 3);
}

TEST_F(StoreTest, MissingOrMistypedValuesReadAsTheDefault) {
    KeyValueStore store(dir_);
    store.setIntegerForKey("an_int", 5);
    store.setBoolForKey("a_bool", true);
    store.setIntegerForKey("replaced", 1);
    store.setBoolForKey("replaced", false);  // the last set decides the kind
    EXPECT_EQ(store.getIntegerForKey("missing", 42), 42);
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    EXPECT_FALSE(store.getBoolForKey("an_int", false));
    EXPECT_EQ(store.getIntegerForKey("a_bool", -8), -8);
    EXPECT_EQ(store.getIntegerForKey("replaced", 77), 77);
    EXPECT_FALSE(store.getBoolForKey("replaced", true));
}

TEST_F(StoreTest, HandEditedValues) {
    {
        KeyValueStore store(dir_);
        store.setIntegerForKey("seed", 0);
    }
    editByHand(path(),
               "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('big','int',99999999999);"
               "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('small','int',-99999999999);"
               "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('text','int','twelve');"
               "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('real','int',1.5);"
               "INSERT OR REPLACE INTO kv(key, kind, value) VALUES('odd','weird',3);");
    KeyValueStore store(dir_);
    EXPECT_EQ(store.getIntegerForKey("big", 0), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("small", 0), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("text", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("real", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("odd", -1), -1);
    // The dump lists what it can read and skips the rest.
    std::vector<std::string> listed;
    for (const auto& e : store.entries()) listed.push_back(e.key);
    EXPECT_EQ(listed, (std::vector<std::string>{"big", "seed", "small"}));
}

TEST_F(StoreTest, FlushesOfOneTickMakeOneSync) {
    KeyValueStore store(dir_);
    store.flushPending();
    EXPECT_EQ(store.syncCount(), 0u) << "nothing was asked";
    for (int i = 0; i < 30; ++i) {
        store.setIntegerForKey("pass_score_0", i * 50);
        store.flush();
    }
    store.flushPending();
    store.flushPending();
    EXPECT_EQ(store.syncCount(), 1u);
    store.setBoolForKey("music_open", false);
    store.flush();
    store.flushPending();
    EXPECT_EQ(store.syncCount(), 2u);
    store.waitForSync();
    // Once the sync is done every set sits in the main file: a copy of it alone, without its
    // WAL, holds them all.
    const std::string copyDir = testenv::makeTempDir("store-main-file");
    fs::copy_file(path(), fs::path(copyDir) / KeyValueStore::kFileName);
    KeyValueStore mainFileOnly(copyDir);
    EXPECT_EQ(mainFileOnly.getIntegerForKey("pass_score_0", -1), 29 * 50);
    EXPECT_FALSE(mainFileOnly.getBoolForKey("music_open", true));
}

// The frame thread keeps setting, reading and asking for syncs while the worker syncs over and
// over: no set may find the file busy because of the worker (the store would go over to memory),
// and every value is there after a restart.
TEST_F(StoreTest, SetsNeverWaitForTheSyncsBehindThem) {
    const int rounds = 3200;  // a whole number of passes over the 400 keys
    {
        KeyValueStore store(dir_);
        for (int i = 0; i < rounds; ++i) {
            store.setIntegerForKey("key_" + std::to_string(i % 400), i);
            store.setIntegerForKey("round", i);
            ASSERT_EQ(store.getIntegerForKey("round", -1), i);
            store.flush();
            store.flushPending();
            ASSERT_FALSE(store.isInMemory()) << "round " << i;
        }
        store.waitForSync();
        EXPECT_FALSE(logMentions("in-memory"));
        EXPECT_FALSE(logMentions("flush failed"));
    }
    KeyValueStore again(dir_);
    EXPECT_EQ(again.getIntegerForKey("round", -1), rounds - 1);
    for (int k = 0; k < 400; ++k)
        ASSERT_EQ(again.getIntegerForKey("key_" + std::to_string(k), -1), rounds - 400 + k) << k;
}

// A child process sets keys and reports each one on a pipe after the set returns; it is killed
// with SIGKILL at an arbitrary point. Every key it reported must be in the store.
TEST_F(StoreTest, EverySetSurvivesTheProcessBeingKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        KeyValueStore store(dir_);
        for (int i = 0;; ++i) {
            store.setIntegerForKey("key_" + std::to_string(i), i * 3 + 1);
            store.setBoolForKey("flag_" + std::to_string(i), i % 2 == 0);
            if (i % 7 == 0) store.flush();
            if (i % 5 == 0) store.flushPending();
            char line[32];
            int n = std::snprintf(line, sizeof line, "%d\n", i);
            if (write(fds[1], line, static_cast<std::size_t>(n)) != n) _exit(3);
        }
    }
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    int last = -1;
    int got = 0;
    while (last < 300 && std::fscanf(in, "%d", &got) == 1) last = got;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fclose(in);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 300);

    KeyValueStore store(dir_);
    ASSERT_FALSE(store.isInMemory());
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store.getIntegerForKey("key_" + std::to_string(i), -1), i * 3 + 1) << i;
        ASSERT_EQ(store.getBoolForKey("flag_" + std::to_string(i), i % 2 != 0), i % 2 == 0) << i;
    }
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideWithItsCompanions) {
    const std::string garbage = "this was never a database \x01\x02\x03" + std::string(5000, 'g');
    const std::string walGarbage = "wal bytes" + std::string(100, 'w');
    writeFile(path(), garbage);
    writeFile(path() + "-wal", walGarbage);

    KeyValueStore store(dir_);
    EXPECT_FALSE(store.isInMemory());
    store.setIntegerForKey("count_bomb", 1);
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 1);

    auto aside = filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-");
    ASSERT_GE(aside.size(), 2u);  // the file, its -wal and the -shm SQLite made while looking
    const fs::path moved = aside[0];
    EXPECT_TRUE(readFile(moved) == garbage);
    EXPECT_TRUE(readFile(moved.string() + "-wal") == walGarbage);
    EXPECT_TRUE(logMentions("is corrupt"));
    EXPECT_TRUE(logMentions(moved.filename().string()));

    // A second corruption within the same second must not overwrite the first one's bytes.
    store.setIntegerForKey("x", 1);  // keep the fresh file busy being a real database
    store.reopen();
    writeFile(path(), "second garbage" + std::string(600, 'z'));
    writeFile(path() + "-wal", walGarbage);
    store.reopen();
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 2) << "a fresh store";
    aside = filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-");
    int firstKept = 0;
    int secondKept = 0;
    for (const auto& p : aside) {
        std::string bytes = readFile(p);
        firstKept += bytes == garbage;  // NOLINT
        secondKept += bytes.rfind("second garbage", 0) == 0;
    }
    EXPECT_EQ(firstKept, 1);
    EXPECT_EQ(secondKept, 1);
}

// Sound SQLite files that are not stores of ours: every set would fail or land twice without a
// word, so each is set aside untouched like a damaged file and a fresh store takes its place.
TEST_F(StoreTest, AFileWhoseTableIsNotTheStoresIsMovedAside) {
    const std::string ours =
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER NOT "
        "NULL) WITHOUT ROWID; ";
    const std::string foreignFiles[] = {
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, amount INTEGER)",
        "CREATE TABLE kv(key TEXT, kind TEXT, value INTEGER); "
        "INSERT INTO kv VALUES('count_bomb', 'i', 7)",
        // Another program's database: none of its tables is ours, and it must not gain one.
        "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('shopping')",
        ours + "CREATE TABLE extra(x)",
        ours + "CREATE INDEX by_value ON kv(value)",
        "PRAGMA application_id=1234; " + ours,
    };
    for (const std::string& sql : foreignFiles) {
        SCOPED_TRACE(sql);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        editByHand(path(), sql);
        const std::string original = readFile(path());

        KeyValueStore store(dir_);
        EXPECT_FALSE(store.isInMemory());
        store.setIntegerForKey("count_bomb", 1);
        store.flush();
        store.flushPending();
        EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 1);
        store.reopen();
        EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 1);

        auto aside = filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-");
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(readFile(aside[0]) == original);
        EXPECT_TRUE(logMentions("not the store's"));
    }
}

// A save from before each value had its check: read as it is, and given the checks (and the
// store's application id) at the open, so that a value changed behind the store's back from then
// on is refused.
TEST_F(StoreTest, AnOlderSaveIsReadAndGivenItsChecks) {
    editByHand(path(),
               "PRAGMA journal_mode=WAL;"
               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER "
               "NOT NULL) WITHOUT ROWID;"
               "INSERT INTO kv VALUES('count_bomb', 'int', 7), ('music_open', 'bool', 0),"
               "('levelNum', 'int', 9)");
    {
        KeyValueStore store(dir_);
        EXPECT_FALSE(store.isInMemory());
        EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 7);
        EXPECT_FALSE(store.getBoolForKey("music_open", true));
        EXPECT_TRUE(filesStartingWith(dir_, "candybox.sqlite.corrupt").empty());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    auto single = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        std::string out = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                              : "";
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(single("SELECT count(*) FROM kv WHERE sum IS NULL"), "0");
    EXPECT_EQ(single("PRAGMA application_id"), std::to_string(0x43424B56));
    sqlite3_close(db);

    editByHand(path(), "UPDATE kv SET value = 99 WHERE key = 'count_bomb'");
    engine::clearRecentLogLines();
    KeyValueStore store(dir_);
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 2) << "a value failing its check";
    EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 9) << "the values that pass are kept";
    EXPECT_TRUE(logMentions("fail their check"));
    EXPECT_FALSE(filesStartingWith(dir_, "candybox.sqlite.corrupt").empty());
}

TEST_F(StoreTest, CorruptionWhileRunningIsCaughtAtTheNextOpen) {
    KeyValueStore store(dir_);
    store.setIntegerForKey("count_bomb", 1);
    store.flush();
    store.flushPending();
    store.waitForSync();
    // Another program scribbles over the table's page while the game runs; the run goes on, and
    // the next start finds the damage. (Not the header page: the sync leaves a copy of it in the
    // WAL, which covers such damage and writes the page back whole at the next checkpoint.)
    constexpr std::streamoff kTablePage = 4096;
    {
        std::fstream f(path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(kTablePage);
        f << std::string(100, '\xff');
    }
    store.setIntegerForKey("count_magic", 0);
    EXPECT_EQ(store.getIntegerForKey("count_magic", 2), 0);
    store.reopen();
    EXPECT_FALSE(store.isInMemory());
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 2) << "a fresh store";
    const auto aside = filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readFile(aside[0]).substr(kTablePage, 100), std::string(100, '\xff'));
    store.setIntegerForKey("count_magic", 0);
    store.reopen();
    EXPECT_EQ(store.getIntegerForKey("count_magic", 2), 0) << "the fresh file is persistent";
}

TEST_F(StoreTest, ABusyStoreIsNeverMovedAside) {
    {
        KeyValueStore seed(dir_);
        seed.setIntegerForKey("count_bomb", 1);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        KeyValueStore store(dir_);
        EXPECT_TRUE(store.isInMemory());
        store.setIntegerForKey("count_bomb", 0);
        EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 0);
        store.flush();
        store.flushPending();
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(logMentions("in-memory"));
    EXPECT_TRUE(
        filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-").empty());
    KeyValueStore again(dir_);
    EXPECT_EQ(again.getIntegerForKey("count_bomb", 2), 1);
}

TEST_F(StoreTest, AStoreThatTurnsBusyWhileRunningGoesOnInMemory) {
    KeyValueStore store(dir_);
    store.setIntegerForKey("count_bomb", 1);
    store.setBoolForKey("music_open", false);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    store.setIntegerForKey("count_magic", 0);  // the writer lock is taken: busy
    EXPECT_TRUE(store.isInMemory());
    EXPECT_TRUE(logMentions("in-memory"));
    // The run keeps the profile it had, plus the set that found the file busy.
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 1);
    EXPECT_FALSE(store.getBoolForKey("music_open", true));
    EXPECT_EQ(store.getIntegerForKey("count_magic", 2), 0);

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(
        filesStartingWith(dir_, std::string(KeyValueStore::kFileName) + ".corrupt-").empty());
    KeyValueStore next(dir_);
    EXPECT_FALSE(next.isInMemory());
    EXPECT_EQ(next.getIntegerForKey("count_bomb", 2), 1) << "the file is as it was";
}

TEST_F(StoreTest, AnUnusableFolderRunsInMemory) {
    // Permission bits do not stop root, so the folder path runs through a regular file instead.
    writeFile(fs::path(dir_) / "plainfile", "x");
    const std::string folder = (fs::path(dir_) / "plainfile" / "candybox").string();
    KeyValueStore store(folder);
    EXPECT_TRUE(store.isInMemory());
    store.setIntegerForKey("levelNum", 3);
    EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 3);
    store.flush();
    store.flushPending();
    EXPECT_TRUE(logMentions("in-memory"));
    EXPECT_EQ(readFile(fs::path(dir_) / "plainfile"), "x");
}

// Root ignores permission bits, so as root the store opens the read-only file in a child that has
// become the user "nobody": the file and folder are readable by all and writable by none.
TEST_F(StoreTest, AReadOnlyFileRunsInMemory) {
    if (!testenv::canRunUnprivileged()) GTEST_SKIP() << "no user 'nobody' to run as";
    {
        KeyValueStore seed(dir_);
        seed.setIntegerForKey("levelNum", 4);
    }
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(path(), readable);
    fs::permissions(dir_, readable | enterable);
    int code = testenv::asUnprivileged([&] {
        KeyValueStore store(dir_);
        EXPECT_TRUE(store.isInMemory());
        EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 4) << "the run starts from the file";
        EXPECT_TRUE(logMentions("changes will not be kept"));
        store.setIntegerForKey("levelNum", 5);
        EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 5);
        EXPECT_TRUE(filesStartingWith(dir_, "candybox.sqlite.corrupt").empty());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the part run unprivileged failed (its messages are above)";
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    KeyValueStore again(dir_);
    EXPECT_EQ(again.getIntegerForKey("levelNum", 0), 4) << "the file was left as it was";
}

TEST(StoreFolder, DefaultsFollowXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/candybox"},
        {nullptr, "/home/p", "/home/p/.local/share/candybox"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/candybox"},  // XDG asks for absolute
        {"", "/home/p", "/home/p/.local/share/candybox"},
        // Relative values would put the save under the folder the game was started from.
        {nullptr, "relative/home", ""},
        {"relative/xdg", "relative/home", ""},
        {nullptr, "", ""},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string xdgCopy = savedXdg ? savedXdg : "";
    std::string homeCopy = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(KeyValueStore::defaultStoreFolder(), c.expected);
    }
    if (savedXdg)
        setenv("XDG_DATA_HOME", xdgCopy.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", homeCopy.c_str(), 1);
}

TEST(StoreFolder, TheSingletonUsesTheFolderItWasGiven) {
    engine::setLogToStderr(false);
    const std::string dir = testenv::makeTempDir("store-singleton");
    KeyValueStore::setStoreFolder(dir);
    KeyValueStore& s = KeyValueStore::getInstance();
    EXPECT_EQ(s.filePath(), (fs::path(dir) / KeyValueStore::kFileName).string());
    s.setIntegerForKey("levelNum", 2);
    EXPECT_TRUE(fs::exists(s.filePath()));
    // Naming another folder moves the singleton there.
    const std::string other = testenv::makeTempDir("store-singleton2");
    KeyValueStore::setStoreFolder(other);
    EXPECT_EQ(&KeyValueStore::getInstance(), &s);
    EXPECT_EQ(s.getIntegerForKey("levelNum", 0), 0);
}
