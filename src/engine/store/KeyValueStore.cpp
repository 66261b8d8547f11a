#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The one table. SQLite keeps the text it was created with, which tells a store of ours from
// another file. `sum` is each row's check (storefile::rowSum); stores made before it have the
// table without it, and gain the column (a row without a check gets one) when they open.
constexpr const char* kTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER NOT NULL, "
    "sum INTEGER) WITHOUT ROWID";
constexpr const char* kTableSqlBeforeSums =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value "
    "INTEGER NOT NULL, sum INTEGER) WITHOUT ROWID";
// Stamped on every store it opens ("CBKV"), so another program's file says it is not ours.
constexpr int kApplicationId = 0x43424B56;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareResult() const { return rc_; }
    int step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

const char* kindName(KeyValueStore::Kind k) {
    return k == KeyValueStore::Kind::Integer ? "int" : "bool";
}

bool kindFromName(const unsigned char* text, KeyValueStore::Kind& out) {
    if (text == nullptr) return false;
    std::string s(reinterpret_cast<const char*>(text));
    if (s == "int")
        out = KeyValueStore::Kind::Integer;
    else if (s == "bool")
        out = KeyValueStore::Kind::Bool;
    else
        return false;
    return true;
}

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one statement to completion; answers the first failing code, or SQLITE_OK. When `first`
// is given it receives the first column of the first row as text.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    Statement st(db, sql);
    if (!st.ok()) return st.prepareResult();
    for (;;) {
        int rc = st.step();
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return rc;
        if (first && first->empty()) {
            const unsigned char* t = sqlite3_column_text(st.get(), 0);
            *first = t ? reinterpret_cast<const char*>(t) : "";
        }
    }
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

const char* const kCompanions[] = {"", "-wal", "-shm"};

struct Singleton {
    std::string folder;
    bool folderSet = false;
    KeyValueStore* store = nullptr;
    std::function<void()> afterSync;  // KeyValueStore::setAfterSync
};

Singleton& singleton() {
    // Put back, the store is closed (what it was given synced into its file) and no folder is
    // named: the next use opens it where the test names.
    static Singleton* const s = Runtime::get().keep(new Singleton(), [](Singleton& st) {
        delete std::exchange(st.store, nullptr);
        st = Singleton();
    });
    return *s;
}

// How long a set waits for the writer lock, in milliseconds (about one per attempt). Another
// process (a second copy of the game, a backup tool, an editor) holds it for a moment now and
// then: a stalled frame is better than a run whose sets are not kept. Our own worker holds it
// through one disk sync, which a slow flash may stretch past that.
constexpr int kForeignHolderWaitMs = 1000;
// Opening retries from the start when another connection kept it from the lock it needed
// (two copies of the game starting on a fresh profile): the switch to WAL does not always wait.
// Each attempt waits kOpenWaitMs at most for a lock, so a file held for long costs about a
// second at start-up before the game goes on from a copy in memory.
constexpr int kOpenAttempts = 10;
constexpr int kOpenWaitMs = 100;
constexpr int kOpenRetryDelayMs = 10;
constexpr int kOwnWorkerWaitMs = 5000;

// --- the durable sync, on the worker ---------------------------------------------------------

struct SyncJob {
    std::string file;
    std::string folder;
    bool syncFolder = false;  // the file is new to the folder entry on disk
};

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buf);
}

// A checkpoint stays short of the end while a reader holds an older snapshot: one of the main
// thread's reads, over in microseconds, or another process, which may hold it for long. This is
// about as long as the old checkpoint's busy timeout let another process hold it.
constexpr int kCheckpointAttempts = 50;
constexpr auto kCheckpointRetryDelay = std::chrono::milliseconds(2);

// PASSIVE, never FULL: a FULL checkpoint holds the writer lock through both fsyncs, and the main
// thread's set would then wait on it, and fail over to the in-memory store once its busy timeout
// ran out, when the flash is slow. A passive checkpoint takes no lock a writer needs; it syncs the
// WAL, copies every frame no reader still needs into the main file and syncs that. The main
// thread reads nothing older than what it committed before asking, so retrying until the
// checkpoint reaches the end of the WAL puts every set it asked for in the main file.
// Answers SQLITE_OK when it did, SQLITE_BUSY when a reader kept it short.
int checkpoint(sqlite3* db) {
    for (int attempt = 1;; ++attempt) {
        int logged = -1;
        int copied = -1;
        int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        bool stoppedShort = rc == SQLITE_BUSY || (rc == SQLITE_OK && copied < logged);
        if (!stoppedShort) return rc;
        if (attempt == kCheckpointAttempts) return SQLITE_BUSY;
        std::this_thread::sleep_for(kCheckpointRetryDelay);
    }
}

// Once a checkpoint has reached the end of the WAL, the next write starts the WAL over, and the
// first frame of a new WAL syncs the WAL's header: left to the main thread's next set, that is a
// disk sync in the middle of a frame (0.1 ms here, far more on a phone's flash). A write that
// changes nothing, the user version set to what it is, starts the WAL over here instead. It takes
// the writer lock only if it is free; the main thread's busy handler waits for it while
// `restarting` is up (see KeyValueStore::onBusy). Skipped, the main thread pays as before.
void restartLog(sqlite3* db, std::atomic<bool>& restarting) {
    restarting = true;
    if (run(db, "BEGIN IMMEDIATE") == SQLITE_OK) {
        std::string version;
        bool same = run(db, "PRAGMA user_version", &version) == SQLITE_OK && !version.empty();
        // The version is SQLite's own integer, read back in the same transaction.
        if (same) same = run(db, ("PRAGMA user_version=" + version).c_str()) == SQLITE_OK;
        run(db, same ? "COMMIT" : "ROLLBACK");
    }
    restarting = false;
}

// A connection of its own, opened for this one sync: SQLite connections are not shared between
// threads, and holding none between syncs lets the main thread close, move aside or replace the
// file once the worker is idle. Lines to log go into `lines`.
void syncFile(const SyncJob& job, std::vector<std::string>& lines, std::atomic<bool>& restarting) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(job.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // As for the main connection: closing must never write.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // OFF would let the checkpoint skip its fsyncs; say it rather than trust the default.
        rc = run(db, "PRAGMA synchronous=NORMAL");
    }
    // A connection that has read nothing has not opened the WAL, and its checkpoint would do
    // nothing at all.
    if (rc == SQLITE_OK) rc = run(db, "SELECT count(*) FROM sqlite_master");
    if (rc == SQLITE_OK) rc = checkpoint(db);
    if (rc == SQLITE_OK) restartLog(db, restarting);
    if (rc == SQLITE_BUSY)
        lines.push_back("KeyValueStore: another process held the store; the flush is incomplete");
    else if (rc != SQLITE_OK)
        lines.push_back(format("KeyValueStore: flush failed (%s)",
                               db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close_v2(db);
    // SQLite syncs the file's contents, not the folder entry of a file it just created.
    if (job.syncFolder) {
        int fd = ::open(job.folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::fsync(fd) != 0)
            lines.push_back(format("KeyValueStore: cannot sync the folder %s (%s)",
                                   job.folder.c_str(), std::strerror(errno)));
        if (fd >= 0) ::close(fd);
    }
}

// Without threads (the browser build) the sync runs at once, inside the flush: the game asks for
// one at its pauses, not in the middle of play.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kSyncOnWorker = false;
#else
constexpr bool kSyncOnWorker = true;
#endif

}  // namespace

// The worker: at most one sync runs; those asked while it runs are folded into one more after it.
class KeyValueStore::Syncer {
public:
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void ask(SyncJob job) {
        if (!kSyncOnWorker) {
            syncFile(job, lines_, restarting_);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_) job.syncFolder = job.syncFolder || next_->syncFolder;
            next_ = std::move(job);
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        changed_.notify_all();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !next_ && !running_; });
    }

    std::vector<std::string> takeLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

    // Up while the worker holds the writer lock to start the WAL over.
    bool restartingLog() const { return restarting_; }

private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return next_ || stopping_; });
            if (!next_) return;
            SyncJob job = std::move(*next_);
            next_.reset();
            running_ = true;
            lock.unlock();
            std::vector<std::string> lines;
            syncFile(job, lines, restarting_);
            lock.lock();
            running_ = false;
            for (std::string& l : lines) lines_.push_back(std::move(l));
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<SyncJob> next_;
    bool running_ = false;
    bool stopping_ = false;
    std::atomic<bool> restarting_ = false;
    std::vector<std::string> lines_;
    std::thread thread_;
};

namespace {

// Rows as read from a connection, with their checks. `refused` counts the rows whose check
// fails; a row without a check is kept only when `unchecked` is.
struct Rows {
    std::vector<KeyValueStore::Entry> good;
    int refused = 0;
    int unchecked = 0;
};

int readRows(sqlite3* db, bool trustUnchecked, Rows& out) {
    Statement st(db, "SELECT key, kind, value, sum FROM kv ORDER BY key");
    if (!st.ok()) return st.prepareResult();
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        KeyValueStore::Entry e;
        const unsigned char* k = sqlite3_column_text(st.get(), 0);
        // A hand-edited row of the wrong shape reads as missing, as before there were checks.
        if (!k || !kindFromName(sqlite3_column_text(st.get(), 1), e.kind)) continue;
        if (sqlite3_column_type(st.get(), 2) != SQLITE_INTEGER) continue;
        e.key.assign(reinterpret_cast<const char*>(k),
                     std::size_t(sqlite3_column_bytes(st.get(), 0)));
        e.value = sqlite3_column_int64(st.get(), 2);
        if (sqlite3_column_type(st.get(), 3) == SQLITE_NULL) {
            ++out.unchecked;
            if (!trustUnchecked) continue;
        } else if (sqlite3_column_int64(st.get(), 3) !=
                   storefile::rowSum(e.key, kindName(e.kind), e.value)) {
            ++out.refused;
            continue;
        }
        out.good.push_back(std::move(e));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a file the store cannot use still holds that can be believed, read without changing it.
Rows readFileRows(const std::string& path, bool trustUnchecked) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kOpenWaitMs);
        readRows(db, trustUnchecked, rows);
    }
    sqlite3_close_v2(db);
    return rows;
}

// What a damaged file holds that passes its check. Read from a copy: SQLite may change what it
// opens (it deletes the -wal of a main file cut to nothing, even read-only), and the damaged
// file must be kept exactly as it was.
std::vector<KeyValueStore::Entry> salvage(const std::string& path) {
    const std::string copy = path + ".salvage";
    std::error_code ec;
    for (const char* suffix : kCompanions) fs::remove(copy + suffix, ec);
    fs::copy_file(path, copy, ec);
    if (!ec && fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", copy + "-wal", ec);
    Rows rows;
    if (!ec) rows = readFileRows(copy, false);
    for (const char* suffix : kCompanions) fs::remove(copy + suffix, ec);
    return std::move(rows.good);
}

// Why a sound SQLite file is not a store of ours, or "". Ours holds the one table and nothing
// else, and carries our application id or none (stores made before the id was stamped).
int foreignReason(sqlite3* db, std::string& reason) {
    std::string id;
    int rc = run(db, "PRAGMA application_id", &id);
    if (rc != SQLITE_OK) return rc;
    if (id != "0" && id != std::to_string(kApplicationId)) {
        reason = "it is not the store's: another program's file (application id " + id + ")";
        return SQLITE_OK;
    }
    Statement st(db, "SELECT type, name, sql FROM sqlite_master");
    if (!st.ok()) return st.prepareResult();
    while ((rc = st.step()) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st.get(), col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == "kv") {
            if (sql != kTableSql && sql != kTableSqlBeforeSums)
                reason = "its table kv is not the store's";
        } else {
            reason = "it is not the store's: it holds the " + type + " " + name;
        }
        if (!reason.empty()) return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Inside the open's write transaction: the table made or brought up to date, every row checked,
// a row without a check given one, the file stamped as ours. SQLITE_CORRUPT when a row fails
// its check (the whole file is then set aside, with the rows that pass carried over).
int adoptTable(sqlite3* db, std::string& reason) {
    int rc = run(db, kCreateTable);
    if (rc != SQLITE_OK) return rc;
    std::string table;
    rc = run(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &table);
    if (rc != SQLITE_OK) return rc;
    if (table == kTableSqlBeforeSums) rc = run(db, "ALTER TABLE kv ADD COLUMN sum INTEGER");
    if (rc != SQLITE_OK) return rc;
    Rows rows;
    rc = readRows(db, true, rows);
    if (rc != SQLITE_OK) return rc;
    if (rows.refused > 0) {
        reason = std::to_string(rows.refused) + " saved value(s) fail their check";
        return SQLITE_CORRUPT;
    }
    if (rows.unchecked > 0) {
        Statement up(db, "UPDATE kv SET sum = ?1 WHERE key = ?2");
        if (!up.ok()) return up.prepareResult();
        for (const KeyValueStore::Entry& e : rows.good) {
            sqlite3_bind_int64(up.get(), 1, storefile::rowSum(e.key, kindName(e.kind), e.value));
            sqlite3_bind_text(up.get(), 2, e.key.data(), int(e.key.size()), SQLITE_TRANSIENT);
            rc = up.step();
            sqlite3_reset(up.get());
            if (rc != SQLITE_DONE) return rc;
        }
    }
    std::string id;
    rc = run(db, "PRAGMA application_id", &id);
    if (rc == SQLITE_OK && id != std::to_string(kApplicationId))
        rc = run(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    return rc;
}

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

bool isUnwritable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

}  // namespace

namespace storefile {

int vet(sqlite3* db, std::string& reason) {
    std::string check;
    int rc = run(db, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) return rc;
    if (check != "ok") {
        reason = check;
        return SQLITE_CORRUPT;
    }
    // A sound file that is not ours would fail or double every set without a word, or lose its
    // own data to our table: it is set aside like a damaged one.
    rc = foreignReason(db, reason);
    if (rc != SQLITE_OK) return rc;
    if (!reason.empty()) return SQLITE_CORRUPT;
    // A value that fails its check is found here too, before the switch to WAL rewrites the
    // header: the file then goes aside exactly as it was. (A table from before the checks has
    // nothing to fail; it gets its checks when adopted.)
    std::string table;
    rc = run(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &table);
    if (rc != SQLITE_OK || table != kTableSql) return rc;
    Rows rows;
    rc = readRows(db, true, rows);
    if (rc != SQLITE_OK) return rc;
    if (rows.refused == 0) return SQLITE_OK;
    reason = std::to_string(rows.refused) + " saved value(s) fail their check";
    return SQLITE_CORRUPT;
}

int adopt(sqlite3* db, std::string& reason) {
    return adoptTable(db, reason);
}

std::vector<KeyValueStore::Entry> believed(sqlite3* db) {
    Rows rows;
    readRows(db, false, rows);
    return std::move(rows.good);
}

}  // namespace storefile

void KeyValueStore::setStoreFolder(const std::string& dir) {
    Singleton& s = singleton();
    s.folder = dir;
    s.folderSet = true;
    if (s.store) {
        s.store->flushPending();
        s.store->close();
        s.store->folder_ = dir;
        s.store->open();
    }
}

std::string KeyValueStore::getStoreFolder() {
    const Singleton& s = singleton();
    return s.folderSet ? s.folder : defaultStoreFolder();
}

std::string KeyValueStore::defaultStoreFolder() {
    // Only absolute paths count: a relative one would put the save under whatever folder the
    // game was started from.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "candybox").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return (fs::path(home) / ".local/share/candybox").string();
    return "";
}

KeyValueStore& KeyValueStore::getInstance() {
    Singleton& s = singleton();
    if (!s.store) s.store = new KeyValueStore(getStoreFolder());
    return *s.store;
}

KeyValueStore::KeyValueStore(std::string folder) : folder_(std::move(folder)) {
    open();
}

KeyValueStore::~KeyValueStore() {
    // A last chance for what the file missed while it was away.
    if (!unsaved_.empty()) retryFile();
    flushPending();
    close();
}

std::string KeyValueStore::filePath() const {
    if (folder_.empty()) return "";
    return (fs::path(folder_) / kFileName).string();
}

void KeyValueStore::open() {
    unsaved_.clear();
    if (folder_.empty()) {
        log("KeyValueStore: no store folder (neither XDG_DATA_HOME nor HOME is an absolute "
            "path); running on an in-memory store, nothing will be saved");
        openInMemory(Fallback::NoFile, {});
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log("KeyValueStore: cannot create the folder %s (%s); running on an in-memory store, "
            "nothing will be saved",
            folder_.c_str(), ec.message().c_str());
        openInMemory(Fallback::NoFile, {});
        return;
    }
    const std::string path = filePath();
    switch (tryOpenFile(kOpenAttempts, kOpenWaitMs)) {
        case OpenResult::Ok:
            return;
        case OpenResult::Corrupt:
            // Only values that pass their check are carried over; a damaged file's unchecked
            // rows are not believed.
            replaceDamagedFile(salvage(path));
            return;
        case OpenResult::Busy:
            log("KeyValueStore: %s cannot be used for now (%s); running on an in-memory copy of "
                "it, what is set will be written to it once it can",
                path.c_str(), lastErrorMessage_.c_str());
            openInMemory(Fallback::Retry, readFileRows(path, true).good);
            return;
        case OpenResult::Unwritable:
            log("KeyValueStore: %s cannot be written (%s); running on an in-memory store holding "
                "what it holds, changes will not be kept",
                path.c_str(), lastErrorMessage_.c_str());
            openInMemory(Fallback::ReadOnly, readFileRows(path, true).good);
            return;
    }
}

KeyValueStore::OpenResult KeyValueStore::tryOpenFile(int attempts, int waitMs) {
    close();
    inMemory_ = false;
    // The file may be new (first start, or a fresh one after a corrupt one went aside).
    dirSynced_ = false;
    corruptReason_ = storefile::shapeProblem(filePath());
    if (!corruptReason_.empty()) return OpenResult::Corrupt;
    int rc = SQLITE_OK;
    busyWaitMs_ = waitMs;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        close();
        rc = sqlite3_open_v2(filePath().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
        if (rc == SQLITE_OK) {
            // Closing must never write: a file found corrupt is moved aside exactly as it was.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_handler(db_, &KeyValueStore::onBusy, this);
            rc = prepareSchema();
        }
        if (!isBusy(rc) || attempt == attempts) break;
        sqlite3_sleep(kOpenRetryDelayMs);
    }
    busyWaitMs_ = kForeignHolderWaitMs;
    if (rc == SQLITE_OK) return OpenResult::Ok;
    lastError_ = rc;
    lastErrorMessage_ =
        db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    close();
    if (isCorruption(rc)) {
        // The check's own words when it gave some.
        if (corruptReason_.empty()) corruptReason_ = lastErrorMessage_;
        return OpenResult::Corrupt;
    }
    return isUnwritable(rc) ? OpenResult::Unwritable : OpenResult::Busy;
}

int KeyValueStore::prepareSchema() {
    // SQLite quietly opens a write-protected file read-only; the game would only learn it at
    // its first set.
    if (sqlite3_db_readonly(db_, "main") == 1) return SQLITE_READONLY;
    // Checked before anything writes: the switch to WAL rewrites the header of a file kept in
    // another journal mode, and a file found corrupt must be moved aside exactly as it was.
    int rc = storefile::vet(db_, corruptReason_);
    if (rc != SQLITE_OK) return rc;
    std::string mode;
    rc = run(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return rc;
    // A file that cannot switch to WAL (read-only media) would lose the at-once guarantee.
    if (mode != "wal") return SQLITE_READONLY;
    // NORMAL: each commit reaches the WAL without a sync (survives a kill); the checkpoint that
    // flushPending() runs syncs the WAL and then the database file (survives power loss).
    rc = run(db_, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return rc;
    rc = run(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = storefile::adopt(db_, corruptReason_);
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc != SQLITE_OK) run(db_, "ROLLBACK");
    return rc;
}

void KeyValueStore::openInMemory(Fallback why, const std::vector<Entry>& keep) {
    close();
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    run(db_, kTableSql);
    inMemory_ = true;
    fallback_ = why;
    lastRetry_ = std::chrono::steady_clock::now();
    for (const Entry& e : keep) write(e.key, e.kind, e.value);
}

void KeyValueStore::close() {
    // The worker opens the file by its name: it must be done with it before the file is closed,
    // moved aside or left for another folder.
    waitForSync();
    sqlite3_finalize(readStmt_);
    sqlite3_finalize(writeStmt_);
    readStmt_ = nullptr;
    writeStmt_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::replaceDamagedFile(const std::vector<Entry>& keep) {
    close();
    if (!moveAside()) {
        openInMemory(Fallback::ReadOnly, keep);
        return;
    }
    if (tryOpenFile(kOpenAttempts, kOpenWaitMs) != OpenResult::Ok) {
        close();
        log("KeyValueStore: cannot make a fresh store (%s); running on an in-memory store, "
            "nothing will be saved",
            lastErrorMessage_.c_str());
        openInMemory(Fallback::ReadOnly, keep);
        return;
    }
    if (keep.empty()) return;
    for (const Entry& e : keep) write(e.key, e.kind, e.value);
    log("KeyValueStore: the fresh store keeps the %zu value(s) of the old one that pass their "
        "check",
        keep.size());
}

bool KeyValueStore::moveAside() {
    std::string path = filePath();
    std::string base = path + ".corrupt-" + timeStamp();
    std::string target = base;
    // Never let a second corruption in the same second overwrite the first one's bytes.
    for (int n = 1;; ++n) {
        bool taken = false;
        for (const char* suffix : kCompanions) {
            std::error_code ec;
            if (fs::exists(target + suffix, ec) || ec) taken = true;
        }
        if (!taken) break;
        target = base + "-" + std::to_string(n);
    }
    for (const char* suffix : kCompanions) {
        std::error_code ec;
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            log("KeyValueStore: %s is corrupt (%s) and could not be moved aside (%s); running on "
                "an in-memory store, the file is left as it is",
                path.c_str(), corruptReason_.c_str(), ec.message().c_str());
            return false;
        }
    }
    log("KeyValueStore: %s is corrupt (%s); moved aside to %s, starting a fresh store",
        path.c_str(), corruptReason_.c_str(), target.c_str());
    return true;
}

bool KeyValueStore::recover(int rc, const char* what) {
    if (inMemory_) {
        log("KeyValueStore: %s failed on the in-memory store (%s)", what,
            lastErrorMessage_.c_str());
        return false;
    }
    if (isCorruption(rc)) {
        corruptReason_ = lastErrorMessage_;
        replaceDamagedFile(salvage(filePath()));
        return true;
    }
    int primary = rc & 0xff;
    if (isBusy(rc) || isUnwritable(rc) || primary == SQLITE_IOERR || primary == SQLITE_FULL) {
        // Keep what the game already has, so the rest of the run sees the same profile.
        std::vector<Entry> kept = entries();
        log("KeyValueStore: %s on %s failed (%s); running on an in-memory store, trying the "
            "file again every %lld s",
            what, filePath().c_str(), lastErrorMessage_.c_str(),
            static_cast<long long>(kRetryInterval.count()));
        openInMemory(Fallback::Retry, kept);
        return true;
    }
    log("KeyValueStore: %s failed (%s)", what, lastErrorMessage_.c_str());
    return false;
}

void KeyValueStore::fail(int rc) {
    lastError_ = rc;
    lastErrorMessage_ = sqlite3_errmsg(db_);
}

sqlite3_stmt* KeyValueStore::cached(sqlite3_stmt*& slot, const char* sql) {
    if (!slot) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        if (rc != SQLITE_OK) {
            fail(rc);
            sqlite3_finalize(slot);
            slot = nullptr;
        }
    }
    return slot;
}

namespace {

// Leaves a cached statement ready for its next use, however the use ends.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void bindText(sqlite3_stmt* st, int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool KeyValueStore::write(const std::string& key, Kind kind, int64_t value) {
    sqlite3_stmt* st = cached(
        writeStmt_, "INSERT OR REPLACE INTO kv(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4)");
    if (!st) return false;
    ResetOnExit reset{st};
    bindText(st, 1, key);
    sqlite3_bind_text(st, 2, kindName(kind), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 3, value);
    sqlite3_bind_int64(st, 4, storefile::rowSum(key, kindName(kind), value));
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return true;
    fail(rc);
    return false;
}

bool KeyValueStore::read(const std::string& key, Kind kind, int64_t& value) {
    sqlite3_stmt* st = cached(readStmt_, "SELECT kind, value, sum FROM kv WHERE key = ?1");
    if (!st) return false;
    ResetOnExit reset{st};
    bindText(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        lastError_ = SQLITE_OK;
    else
        fail(rc);
    if (rc != SQLITE_ROW) return false;
    Kind stored;
    if (!kindFromName(sqlite3_column_text(st, 0), stored) || stored != kind) return false;
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
    const int64_t v = sqlite3_column_int64(st, 1);
    // Damage since the open (another program writing the file): the value is not believed.
    if (sqlite3_column_type(st, 2) != SQLITE_INTEGER ||
        sqlite3_column_int64(st, 2) != storefile::rowSum(key, kindName(kind), v)) {
        if (!badValueLogged_)
            log("KeyValueStore: the saved value of %s fails its check; reading the default",
                key.c_str());
        badValueLogged_ = true;
        return false;
    }
    value = v;
    return true;
}

namespace {

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

bool KeyValueStore::change(const std::string& key, int defaultValue,
                           const std::function<int(int)>& change, int& result) {
    // Inside writeUnsaved()'s transaction, the change is part of it.
    const bool own = sqlite3_get_autocommit(db_) != 0;
    int rc = own ? run(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc != SQLITE_OK) {
        fail(rc);
        return false;
    }
    int64_t v = 0;
    bool ok = true;
    const int before = read(key, Kind::Integer, v) ? clampToInt(v) : defaultValue;
    if (lastError_ != SQLITE_OK) ok = false;
    if (ok) {
        result = change(before);
        if (result != before) ok = write(key, Kind::Integer, result);
    }
    if (ok && !own) return true;
    if (ok) {
        rc = run(db_, "COMMIT");
        if (rc == SQLITE_OK) return true;
        fail(rc);
    }
    if (!own) return false;
    const int failed = lastError_;
    const std::string message = lastErrorMessage_;
    run(db_, "ROLLBACK");
    lastError_ = failed;
    lastErrorMessage_ = message;
    return false;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    int64_t v = 0;
    bool found = read(key, Kind::Integer, v);
    if (!found && lastError_ != SQLITE_OK && recover(lastError_, "a read"))
        found = read(key, Kind::Integer, v);
    return found ? clampToInt(v) : defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    int64_t v = 0;
    bool found = read(key, Kind::Bool, v);
    if (!found && lastError_ != SQLITE_OK && recover(lastError_, "a read"))
        found = read(key, Kind::Bool, v);
    return found ? v != 0 : defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    if (!write(key, Kind::Integer, value) && recover(lastError_, "a write"))
        write(key, Kind::Integer, value);
    keepForTheFile({key, Kind::Integer, value, nullptr});
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    if (!write(key, Kind::Bool, value ? 1 : 0) && recover(lastError_, "a write"))
        write(key, Kind::Bool, value ? 1 : 0);
    keepForTheFile({key, Kind::Bool, value ? 1 : 0, nullptr});
}

int KeyValueStore::changeIntegerForKey(const std::string& key, int defaultValue,
                                       const std::function<int(int)>& change) {
    int result = defaultValue;
    if (!this->change(key, defaultValue, change, result) && recover(lastError_, "a change"))
        this->change(key, defaultValue, change, result);
    keepForTheFile({key, Kind::Integer, 0, change});
    return result;
}

void KeyValueStore::keepForTheFile(Unsaved u) {
    if (inMemory_ && fallback_ == Fallback::Retry) unsaved_.push_back(std::move(u));
}

bool KeyValueStore::writeUnsaved() {
    if (run(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = true;
    for (const Unsaved& u : unsaved_) {
        int ignored = 0;
        ok = u.change ? change(u.key, 0, u.change, ignored) : write(u.key, u.kind, u.value);
        if (!ok) break;
    }
    if (ok && run(db_, "COMMIT") == SQLITE_OK) return true;
    run(db_, "ROLLBACK");
    return false;
}

void KeyValueStore::retryFile() {
    if (!inMemory_ || fallback_ != Fallback::Retry) return;
    lastRetry_ = std::chrono::steady_clock::now();
    std::vector<Entry> memory = entries();
    // One quick look: a file still held must not stall the frame.
    if (tryOpenFile(1, 0) == OpenResult::Ok && writeUnsaved()) {
        log("KeyValueStore: %s is back; the %zu change(s) made meanwhile are written to it",
            filePath().c_str(), unsaved_.size());
        unsaved_.clear();
        return;
    }
    // Still away (or gone bad: that is for the next start to find). Back to the copy in memory.
    std::vector<Unsaved> keep = std::move(unsaved_);
    close();
    openInMemory(Fallback::Retry, memory);
    unsaved_ = std::move(keep);
}

void KeyValueStore::setAfterSync(std::function<void()> hook) {
    singleton().afterSync = std::move(hook);
}

void KeyValueStore::flushPending() {
    logWorkerLines();
    if (inMemory_ && fallback_ == Fallback::Retry &&
        std::chrono::steady_clock::now() - lastRetry_ >= kRetryInterval)
        retryFile();
    if (!flushRequested_) return;
    if (inMemory_ || !db_) {
        flushRequested_ = false;
        return;
    }
    flushRequested_ = false;
    if (!syncer_) syncer_ = std::make_unique<Syncer>();
    syncer_->ask({filePath(), folder_, !dirSynced_});
    dirSynced_ = true;
    ++syncCount_;
    if (const auto& hook = singleton().afterSync) hook();
}

int KeyValueStore::onBusy(void* self, int attempts) {
    const auto* store = static_cast<const KeyValueStore*>(self);
    const bool ownWorker = store->syncer_ && store->syncer_->restartingLog();
    if (attempts >= (ownWorker ? kOwnWorkerWaitMs : store->busyWaitMs_)) return 0;
    sqlite3_sleep(1);
    return 1;
}

void KeyValueStore::waitForSync() {
    if (!syncer_) return;
    syncer_->wait();
    logWorkerLines();
}

void KeyValueStore::logWorkerLines() {
    if (!syncer_) return;
    for (const std::string& line : syncer_->takeLines()) logLine(line);
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() {
    return db_ ? storefile::believed(db_) : std::vector<Entry>();
}

void KeyValueStore::reopen() {
    if (!unsaved_.empty()) retryFile();
    flushPending();
    close();
    open();
}

}  // namespace engine
