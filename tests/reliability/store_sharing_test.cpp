// The store when another program shares its file: a second copy of the game started at the same
// moment, one playing beside it, a backup tool or an editor holding the lock for a while. Every
// set must end up in the file, and a change made by one copy must not undo the other's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

bool logHas(const std::string& needle) {
    for (const std::string& l : engine::recentLogLines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

std::string storePath(const std::string& dir) {
    return (fs::path(dir) / KeyValueStore::kFileName).string();
}

// Starts `copies` processes that wait until all are forked, then each run `body(i)` at once;
// answers true when every one exited 0.
template <typename Body>
bool runCopiesAtOnce(int copies, Body body) {
    int gate[2];
    if (pipe(gate) != 0) return false;
    std::vector<pid_t> pids;
    for (int i = 0; i < copies; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char c;
            while (read(gate[0], &c, 1) > 0) {
            }
            _exit(body(i));
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // every copy starts now
    bool allOk = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        allOk = allOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allOk;
}

// Another program's connection holding the writer lock until release().
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() { release(); }
    bool ok() const { return ok_; }
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

class StoreSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearRecentLogLines();
        dir_ = testenv::makeTempDir("candybox-store-sharing");
    }
    std::string dir_;
};

}  // namespace

// Both copies open a profile that does not exist yet, at the same moment: both must get the file.
TEST_F(StoreSharingTest, TwoCopiesStartingOnAFreshProfileBothSave) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string dir = dir_ + "/round" + std::to_string(round);
        const bool ok = runCopiesAtOnce(2, [&](int copy) {
            engine::setLogToStderr(false);
            KeyValueStore store(dir);
            if (store.isInMemory()) return 1;
            store.setIntegerForKey("copy_" + std::to_string(copy), copy + 10);
            store.changeIntegerForKey("count_bomb", 2, [](int v) { return v - 1; });
            store.flush();
            store.flushPending();
            return store.isInMemory() ? 2 : 0;
        });
        EXPECT_TRUE(ok) << "a copy ran in memory";
        KeyValueStore after(dir);
        EXPECT_EQ(after.getIntegerForKey("copy_0", 0), 10);
        EXPECT_EQ(after.getIntegerForKey("copy_1", 0), 11);
        EXPECT_EQ(after.getIntegerForKey("count_bomb", 2), 0) << "both bombs used count";
    }
}

// Copies playing side by side, each changing the same counters many times.
TEST_F(StoreSharingTest, ChangesFromTwoCopiesAllCount) {
    { KeyValueStore seed(dir_); }
    constexpr int kChanges = 50;
    const bool ok = runCopiesAtOnce(2, [&](int copy) {
        engine::setLogToStderr(false);
        KeyValueStore store(dir_);
        for (int i = 0; i < kChanges; ++i) {
            store.changeIntegerForKey("count_magic", 2, [](int v) { return v + 1; });
            store.changeIntegerForKey("pass_score_0", 0,
                                      [&](int v) { return std::max(v, copy * 1000 + i); });
        }
        return store.isInMemory() ? 1 : 0;
    });
    EXPECT_TRUE(ok);
    KeyValueStore after(dir_);
    EXPECT_EQ(after.getIntegerForKey("count_magic", 0), 2 + 2 * kChanges);
    EXPECT_EQ(after.getIntegerForKey("pass_score_0", 0), 1000 + kChanges - 1);
}

// A backup tool takes the writer lock for 200 ms in the middle of play: the sets wait for it.
TEST_F(StoreSharingTest, ALockHeldForAMomentIsWaitedOut) {
    KeyValueStore store(dir_);
    store.setIntegerForKey("count_bomb", 1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        LockHolder holder(storePath(dir_));
        if (!holder.ok() || write(ready[1], "k", 1) != 1) _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        _exit(0);  // the lock goes with the process
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    const char* keys[] = {"count_magic", "count_stick", "levelNum", "level_star_0", "pass_score_0"};
    for (const char* key : keys) store.setIntegerForKey(key, 3);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(store.isInMemory());
    EXPECT_FALSE(logHas("in-memory"));
    KeyValueStore again(dir_);
    for (const char* key : keys) EXPECT_EQ(again.getIntegerForKey(key, 0), 3) << key;
    EXPECT_EQ(again.getIntegerForKey("count_bomb", 0), 1);
}

// Held for longer than a set waits: the run goes on in memory and goes back to the file once it
// is free, writing what was set meanwhile, and a change made meanwhile counts against what the
// other program left in the file.
TEST_F(StoreSharingTest, AFileHeldForLongIsWrittenOnceItIsFree) {
    KeyValueStore store(dir_);
    store.setIntegerForKey("count_bomb", 5);
    store.setBoolForKey("music_open", false);
    LockHolder holder(storePath(dir_));
    ASSERT_TRUE(holder.ok());
    // The other program is a second copy of the game: it gains three wands meanwhile.
    const std::string gain = "INSERT OR REPLACE INTO kv VALUES('count_magic', 'int', 5, " +
                             std::to_string(engine::storefile::rowSum("count_magic", "int", 5)) +
                             ")";
    holder.exec(gain.c_str());

    store.setIntegerForKey("levelNum", 4);
    ASSERT_TRUE(store.isInMemory());
    EXPECT_TRUE(logHas("database is locked"));
    EXPECT_FALSE(logHas("(not an error)")) << "the reason must be SQLite's real one";
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 0), 5) << "the run keeps what it had";
    EXPECT_EQ(store.changeIntegerForKey("count_magic", 2, [](int v) { return v + 3; }), 5);
    store.setIntegerForKey("pass_score_2", 800);

    store.retryFile();  // still held: stays in memory, loses nothing
    EXPECT_TRUE(store.isInMemory());
    EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 4);

    holder.release();
    store.retryFile();
    EXPECT_FALSE(store.isInMemory());
    EXPECT_TRUE(logHas("is back"));
    KeyValueStore next(dir_);
    EXPECT_EQ(next.getIntegerForKey("levelNum", 0), 4);
    EXPECT_EQ(next.getIntegerForKey("count_magic", 0), 8) << "both copies' three wands";
    EXPECT_EQ(next.getIntegerForKey("pass_score_2", 0), 800);
    EXPECT_FALSE(next.getBoolForKey("music_open", true));
}

// Locked when the game starts: the player still sees the progress the file holds.
TEST_F(StoreSharingTest, AFileLockedAtStartShowsWhatItHolds) {
    {
        KeyValueStore seed(dir_);
        seed.setIntegerForKey("levelNum", 12);
        seed.setIntegerForKey("count_bomb", 7);
    }
    LockHolder holder(storePath(dir_));
    ASSERT_TRUE(holder.ok());
    KeyValueStore store(dir_);
    EXPECT_TRUE(store.isInMemory());
    EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 12);
    EXPECT_EQ(store.getIntegerForKey("count_bomb", 2), 7);
    EXPECT_TRUE(logHas("in-memory copy"));
    store.changeIntegerForKey("count_bomb", 2, [](int v) { return v - 1; });
    holder.release();
    store.retryFile();
    EXPECT_FALSE(store.isInMemory());
    KeyValueStore next(dir_);
    EXPECT_EQ(next.getIntegerForKey("count_bomb", 2), 6);
    EXPECT_EQ(next.getIntegerForKey("levelNum", 0), 12);
}
