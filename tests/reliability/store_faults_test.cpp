// The store when the disk lets it down: writes or syncs that fail (a filing system that is full or
// failing, played by a SQLite VFS over the real one that refuses on demand), and a profile folder
// the player has no rights to (run as the unprivileged user "nobody", since root ignores
// permission bits). Each time: a clear log line, a game that goes on with what it had, and a file
// that still opens with every key committed before the fault.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// --- a VFS over the default one that fails writes or syncs when asked ------------------------

struct Faults {
    bool writes = false;     // xWrite answers SQLITE_FULL
    bool syncs = false;      // xSync answers SQLITE_IOERR_FSYNC
    bool slowSyncs = false;  // xSync takes longer than the store's busy timeout, as on a slow flash
};
Faults gFaults;
// The syncs asked by one thread (the store's worker runs beside it).
std::atomic<std::thread::id> gCounted;
std::atomic<int> gCountedSyncs = 0;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};

sqlite3_vfs* gReal = nullptr;
sqlite3_io_methods gMethods;

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shimClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (gFaults.writes) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gFaults.writes) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (std::this_thread::get_id() == gCounted) ++gCountedSyncs;
    if (gFaults.syncs) return SQLITE_IOERR_FSYNC;
    if (gFaults.slowSyncs) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f)->pMethods->xFileSize(real(f), s);
}
int shimLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int shimUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int shimCheckReserved(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int shimFileControl(sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int shimSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceChars(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int shimShmLock(sqlite3_file* f, int o, int n, int fl) {
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
void shimShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int d) {
    return real(f)->pMethods->xShmUnmap(real(f), d);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    int rc = gReal->xOpen(gReal, name, shim->real, flags, out);
    // Only a file the real VFS opened gets methods, so SQLite never closes a half-open one.
    shim->base.pMethods = rc == SQLITE_OK && shim->real->pMethods ? &gMethods : nullptr;
    return rc;
}

sqlite3_vfs gShim;

// Registers the shim as the default VFS for the life of the test process.
void installShim() {
    static bool done = [] {
        gReal = sqlite3_vfs_find(nullptr);
        gShim = *gReal;
        gShim.zName = "candybox-faults";
        gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
        gShim.xOpen = shimOpen;
        gShim.pAppData = nullptr;
        gMethods = sqlite3_io_methods{2,
                                      shimClose,
                                      shimRead,
                                      shimWrite,
                                      shimTruncate,
                                      shimSync,
                                      shimFileSize,
                                      shimLock,
                                      shimUnlock,
                                      shimCheckReserved,
                                      shimFileControl,
                                      shimSectorSize,
                                      shimDeviceChars,
                                      shimShmMap,
                                      shimShmLock,
                                      shimShmBarrier,
                                      shimShmUnmap,
                                      nullptr,
                                      nullptr};
        return sqlite3_vfs_register(&gShim, 1) == SQLITE_OK;
    }();
    ASSERT_TRUE(done);
}

bool logHas(const std::string& needle) {
    for (const std::string& l : engine::recentLogLines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

bool anythingMovedAside(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StoreFaults, AFailingDiskKeepsTheGameGoingAndTheFileWhole) {
    installShim();
    engine::setLogToStderr(false);
    struct Case {
        const char* name;
        Faults fault;
        bool setAfterFault;     // the fault meets a set (else only a flush)
        const char* logNeedle;  // the line that says what happened
        bool inMemoryAfter;
    } cases[] = {
        {"the disk fills at a set", {true, false}, true, "running on an in-memory store", true},
        {"the disk fills at a flush", {true, false}, false, "flush failed", false},
        {"a sync fails at a flush", {false, true}, false, "flush failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::makeTempDir("candybox-store-faults");
        engine::clearRecentLogLines();
        {
            KeyValueStore store(dir);
            ASSERT_FALSE(store.isInMemory());
            store.setIntegerForKey("count_bomb", 5);
            store.setBoolForKey("music_open", false);
            store.setIntegerForKey("gold", 40);  // committed to the WAL, not yet checkpointed
            gFaults = c.fault;
            if (c.setAfterFault) store.setIntegerForKey("levelNum", 7);
            store.flush();
            store.flushPending();
            store.waitForSync();
            EXPECT_TRUE(logHas(c.logNeedle)) << "no line saying what went wrong";
            EXPECT_FALSE(logHas("(not an error)")) << "the line must give SQLite's real reason";
            EXPECT_EQ(store.isInMemory(), c.inMemoryAfter);
            // The game goes on with everything it had, the new value included.
            EXPECT_EQ(store.getIntegerForKey("count_bomb", 0), 5);
            EXPECT_FALSE(store.getBoolForKey("music_open", true));
            EXPECT_EQ(store.getIntegerForKey("gold", 0), 40);
            if (c.setAfterFault) {
                EXPECT_EQ(store.getIntegerForKey("levelNum", 0), 7);
            }
            store.setIntegerForKey("count_magic", 3);
            EXPECT_EQ(store.getIntegerForKey("count_magic", 0), 3);
            gFaults = {};
        }
        // Next start, the disk healthy again: the file opens, every key committed before the
        // fault is there, nothing was moved aside.
        KeyValueStore again(dir);
        EXPECT_FALSE(again.isInMemory());
        EXPECT_FALSE(anythingMovedAside(dir));
        EXPECT_EQ(again.getIntegerForKey("count_bomb", 0), 5);
        EXPECT_FALSE(again.getBoolForKey("music_open", true));
        EXPECT_EQ(again.getIntegerForKey("gold", 0), 40);
        // What the run set while the disk was full reached the file once it had room again.
        EXPECT_EQ(again.getIntegerForKey("count_magic", 0), 3);
        if (c.setAfterFault) {
            EXPECT_EQ(again.getIntegerForKey("levelNum", 0), 7);
        }
    }
}

// The sync holds the disk for longer than a set may wait for the file: the sets the game makes
// meanwhile must still land in the file, not find it busy and go over to memory.
TEST(StoreFaults, ASlowSyncNeverHoldsUpTheSetsBehindIt) {
    installShim();
    engine::setLogToStderr(false);
    engine::clearRecentLogLines();
    const std::string dir = testenv::makeTempDir("candybox-store-slow");
    {
        KeyValueStore store(dir);
        store.setIntegerForKey("gold", 1);
        gFaults.slowSyncs = true;
        for (int round = 0; round < 3; ++round) {
            store.flush();
            store.flushPending();
            for (int i = 0; i < 20; ++i) store.setIntegerForKey("gold", round * 100 + i);
            EXPECT_FALSE(store.isInMemory()) << "round " << round;
        }
        store.waitForSync();
        gFaults = {};
        EXPECT_FALSE(logHas("in-memory"));
        EXPECT_FALSE(logHas("flush failed"));
    }
    KeyValueStore again(dir);
    EXPECT_EQ(again.getIntegerForKey("gold", 0), 219);
}

// The first write after a finished checkpoint starts the WAL over and syncs its new header; the
// worker does that write itself, so the game's own sets never wait for the disk.
TEST(StoreFaults, TheGamesSetsNeverSyncTheDisk) {
    installShim();
    const std::string dir = testenv::makeTempDir("candybox-store-frame");
    KeyValueStore store(dir);
    store.setIntegerForKey("gold", 1);
    gCounted = std::this_thread::get_id();
    for (int round = 0; round < 3; ++round) {
        store.flush();
        store.flushPending();
        store.waitForSync();
        store.setIntegerForKey("gold", 10 + round);
        store.setIntegerForKey("count_bomb", round);
    }
    EXPECT_EQ(gCountedSyncs, 0);
    gCounted = std::thread::id();
    store.reopen();
    EXPECT_EQ(store.getIntegerForKey("gold", 0), 12);
}

// --- a folder without rights --------------------------------------------------------------

using testenv::asUnprivileged;

TEST(StoreFaults, AFolderWithoutRightsRunsInMemoryAndSaysSo) {
    if (!testenv::canRunUnprivileged()) GTEST_SKIP() << "no user 'nobody' to run as";
    engine::setLogToStderr(false);
    // Owned by this user, readable by all, writable by none but the owner.
    const std::string base = testenv::makeTempDir("candybox-store-rights");
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    const std::string lockedFolder = base + "/profile";  // cannot be created
    const std::string withFile = testenv::makeTempDir("candybox-store-rights-file");
    {
        KeyValueStore mine(withFile);
        mine.setIntegerForKey("levelNum", 9);
        mine.flush();
        mine.flushPending();
    }
    ASSERT_EQ(chmod(withFile.c_str(), 0755), 0);
    for (const auto& e : fs::directory_iterator(withFile)) chmod(e.path().c_str(), 0644);
    const std::string fileBytes = [&] {
        std::ifstream in(withFile + "/" + KeyValueStore::kFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    struct Case {
        const char* name;
        std::string folder;
        const char* logNeedle;
        int levelNumSeen;  // what the game reads from the profile it cannot write
    } cases[] = {
        {"the folder cannot be made", lockedFolder, "cannot create the folder", 0},
        {"the folder and file are someone else's", withFile, "changes will not be kept", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = asUnprivileged([&] {
            engine::clearRecentLogLines();
            KeyValueStore store(c.folder);
            if (!store.isInMemory()) return 1;
            if (!logHas(c.logNeedle)) return 2;
            // What the file holds is what the run starts from; the run goes on in memory.
            if (store.getIntegerForKey("levelNum", 0) != c.levelNumSeen) return 3;
            store.setIntegerForKey("levelNum", 12);
            store.flush();
            store.flushPending();
            if (store.getIntegerForKey("levelNum", 0) != 12) return 4;
            return 0;
        });
        ASSERT_NE(code, -1) << "could not run as an unprivileged user";
        ASSERT_NE(code, 100) << "could not switch to the user nobody";
        EXPECT_EQ(code, 0)
            << "1: not in memory, 2: no log line, 3: lost what it read, 4: lost a set";
    }
    // The player's file was neither changed nor moved.
    std::ifstream in(withFile + "/" + KeyValueStore::kFileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fileBytes);
    EXPECT_FALSE(anythingMovedAside(withFile));
}
