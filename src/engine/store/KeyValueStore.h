// Store: the player's saved keys, in one SQLite file (WAL mode) in the store folder.
//
// A set is one small committed transaction, so killing the process loses nothing already set.
// flush() asks for a durable sync; flushPending(), which the hosts call at the end of every tick,
// hands it, once however many flushes that tick asked for, to a worker thread of the store's own,
// so the frame never waits for the disk. A corrupt file is moved aside (with its -wal and -shm
// files) under a name with the time and a fresh store takes its place, holding the values that
// still pass their check. A store that is busy or cannot be written is left alone: the game runs
// on an in-memory copy of what the file holds; a busy one is tried again now and then, and the
// values set meanwhile are written to it once it is free.
// Main thread only (the worker is the store's business).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    enum class Kind { Integer, Bool };
    struct Entry {
        std::string key;
        Kind kind;
        int64_t value;
    };

    static constexpr const char* kFileName = "candybox.sqlite";

    // Names the folder of the singleton's file. Call it before anything uses the store; if the
    // store is already open it is closed, and the next use opens it in the new folder.
    static void setStoreFolder(const std::string& dir);
    // $XDG_DATA_HOME/candybox, else ~/.local/share/candybox, unless a folder was set.
    static std::string getStoreFolder();
    // The default above, whatever was set.
    static std::string defaultStoreFolder();
    // Opens the store on first use.
    static KeyValueStore& getInstance();

    // A store of its own on `folder` (opened at once); the singleton is one of these.
    explicit KeyValueStore(std::string folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or one holding a value of the other kind, reads as the default. An integer
    // beyond the int range (a file edited by hand) saturates at the int limits.
    int getIntegerForKey(const std::string& key, int defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setBoolForKey(const std::string& key, bool value);
    // Reads the integer (or the default), hands it to `change` and stores the answer, in one
    // transaction, so another copy of the game changing the same key meanwhile is not undone.
    // Answers the value now stored. Nothing is written when `change` gives the value back.
    int changeIntegerForKey(const std::string& key, int defaultValue,
                            const std::function<int(int)>& change);

    void flush() { flushRequested_ = true; }
    // Hands the requested sync, if any, to the worker and returns at once. A sync asked while
    // one runs is done by one more after it; syncs asked meanwhile share that one.
    void flushPending();
    // Returns once every sync handed over so far is done: each set committed before the
    // flushPending() that asked for it is then in the main file on disk. A flush asked and not
    // yet handed over is not waited for.
    void waitForSync();

    // Every key with its value, ordered by key (the headless runner's dump).
    std::vector<Entry> entries();

    // Closes the file and opens it again, as a restart of the program would.
    void reopen();

    // On an in-memory store that fell back from a busy or failing file: opens the file again and
    // writes to it what was set meanwhile. flushPending() calls it every kRetryInterval.
    void retryFile();
    static constexpr std::chrono::seconds kRetryInterval{2};

    bool isInMemory() const { return inMemory_; }
    std::string filePath() const;
    // Durable syncs asked of the disk so far, counted as they are handed to the worker.
    uint64_t syncCount() const { return syncCount_; }

private:
    class Syncer;

    enum class OpenResult { Ok, Corrupt, Busy, Unwritable };
    // Why the store is in memory: it never had a file, the file can be read but not written
    // (nothing set is kept), or the file failed for now (tried again, what is set is kept).
    enum class Fallback { NoFile, ReadOnly, Retry };
    // A set or a change made while the file was away, written to it once it is back.
    struct Unsaved {
        std::string key;
        Kind kind;
        int64_t value;
        std::function<int(int)> change;  // a change, else a set of `value`
    };

    void open();
    // `attempts` from the start when the file is busy, each waiting `waitMs` for a lock.
    OpenResult tryOpenFile(int attempts, int waitMs);
    // One attempt; SQLITE_BUSY when another connection holds what it needs.
    int prepareSchema();
    void openInMemory(Fallback why, const std::vector<Entry>& keep);
    void close();
    // Moves the damaged file aside and opens a fresh one holding `keep`; in memory when it
    // cannot be moved.
    void replaceDamagedFile(const std::vector<Entry>& keep);
    // False when the file could not be moved (the file is then untouched).
    bool moveAside();
    // Reacts to a failed statement: a corrupt file is moved aside and replaced, an unwritable or
    // busy one is swapped for an in-memory store holding what could still be read. True when
    // the caller should retry once on the new store.
    bool recover(int rc, const char* what);
    // Remembers a failure with SQLite's words for it, read before the statement is reset.
    void fail(int rc);
    bool write(const std::string& key, Kind kind, int64_t value);
    bool read(const std::string& key, Kind kind, int64_t& value);
    bool change(const std::string& key, int defaultValue, const std::function<int(int)>& change,
                int& result);
    void keepForTheFile(Unsaved u);
    bool writeUnsaved();
    // The statement in `slot`, prepared on first use (sets and gets run many times a tick).
    sqlite3_stmt* cached(sqlite3_stmt*& slot, const char* sql);
    // SQLite's busy handler for the main connection: how long a set waits for the writer lock
    // depends on who holds it, another process or the store's own worker.
    static int onBusy(void* store, int attempts);
    // Logs what the worker had to say; the log belongs to this thread.
    void logWorkerLines();

    std::string folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* readStmt_ = nullptr;
    sqlite3_stmt* writeStmt_ = nullptr;
    bool inMemory_ = false;
    bool flushRequested_ = false;
    bool dirSynced_ = false;
    int lastError_ = 0;
    // How long a statement waits for a lock another process holds.
    int busyWaitMs_ = 0;
    std::string lastErrorMessage_;
    std::string corruptReason_;
    Fallback fallback_ = Fallback::NoFile;
    std::vector<Unsaved> unsaved_;
    std::chrono::steady_clock::time_point lastRetry_{};
    bool badValueLogged_ = false;
    uint64_t syncCount_ = 0;
    // Started by the first sync asked; an in-memory store never has one.
    std::unique_ptr<Syncer> syncer_;
};

}  // namespace engine
