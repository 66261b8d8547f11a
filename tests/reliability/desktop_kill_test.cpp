// The desktop game killed with SIGKILL while it runs on a player's profile, under a virtual display
// of the test's own. The profile is found as the desktop finds it (XDG_DATA_HOME/candybox). In the
// first round the player clicks music off on the start screen (through the X server's test
// extension) and the game is killed once the store holds it; each later round starts the game,
// waits until it has the store open and kills it a moment later. After each kill the test opens
// the store itself: on the file (not moved aside, not in memory) and with every value saved. A
// last run boots on the profile and ends normally.
//
// CANDYBOX_KILL_SEED sets the random seed of the moments.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/Process.h"
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int kRounds = 5;

// Starts the desktop game with the environment given on top of this process's.
pid_t startDesktop(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    std::vector<std::string> all = env;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);  // the first of a name wins
    std::vector<std::string> argv = {process::binary("candybox")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cenv, cargv;
    for (std::string& s : all) cenv.push_back(s.data());
    for (std::string& s : argv) cargv.push_back(s.data());
    cenv.push_back(nullptr);
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    return pid;
}

// The game reads the store as it starts, which opens the file's write-ahead log beside it.
bool waitForOpenStore(const fs::path& folder, pid_t pid) {
    for (int i = 0; i < 600; ++i) {
        if (fs::exists(folder / (std::string(KeyValueStore::kFileName) + "-shm"))) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// What the store file says of a key now, read beside the running game; -1 when it has no row.
long long valueOnDisk(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    long long v = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return v;
}

// A mouse on the virtual display, moved and clicked through the XTEST extension. The libraries
// are loaded at run time: the machine has them, not their headers.
class FakeMouse {
public:
    explicit FakeMouse(const std::string& display) {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        move_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeButtonEvent"));
        if (open_ && flush_ && close_ && move_ && button_) dpy_ = open_(display.c_str());
    }
    ~FakeMouse() {
        if (dpy_) close_(dpy_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool ready() const { return dpy_ != nullptr; }
    void click(int x, int y) {
        move_(dpy_, 0, x, y, 0);
        button_(dpy_, 1, 1, 0);
        flush_(dpy_);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        button_(dpy_, 1, 0, 0);
        flush_(dpy_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* dpy_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*flush_)(void*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*move_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};

// A point of the 720 x 1280 design space on the 1000 x 1000 screen: the default 450 x 800 window
// is centred there and shows the design space at 0.625, y downward.
int screenX(float x) {
    return 275 + int(x * 0.625f);
}
int screenY(float y) {
    return 100 + int((1280 - y) * 0.625f);
}

}  // namespace

TEST(DesktopKill, AGameKilledWhileItRunsLeavesTheProfileWhole) {
    testenv::VirtualDisplay x(1000, 1000);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb to start a virtual display with";
    engine::setLogToStderr(false);
    const std::string home = testenv::makeTempDir("desktop-kill");
    const fs::path folder = fs::path(home) / "candybox";
    {
        KeyValueStore profile(folder.string());
        profile.setIntegerForKey(SavedKeys::kLevelNum, 7);
        profile.setIntegerForKey(SavedKeys::levelStar(3), 2);
        profile.setBoolForKey(SavedKeys::kMusicOpen, true);
        profile.flush();
        profile.flushPending();
    }
    const std::vector<std::string> env = {"DISPLAY=" + x.display(), "XDG_DATA_HOME=" + home,
                                          "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    const char* seedText = std::getenv("CANDYBOX_KILL_SEED");
    std::mt19937 rng(seedText ? unsigned(std::atoi(seedText)) : 1u);
    std::uniform_int_distribution<int> moment(0, 800);

    const fs::path file = folder / KeyValueStore::kFileName;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = startDesktop(env, {"--software"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForOpenStore(folder, pid)) << "the game did not open the store";
        if (round == 0) {
            // The start screen comes after five seconds of the health notice; until it is up the
            // clicks fall on nothing, so the pair is tried again until the switch is saved.
            FakeMouse mouse(x.display());
            ASSERT_TRUE(mouse.ready()) << "no XTEST on the virtual display";
            for (int i = 0; i < 60 && valueOnDisk(file, SavedKeys::kMusicOpen) != 0; ++i) {
                mouse.click(screenX(80), screenY(100));   // the option button
                mouse.click(screenX(200), screenY(100));  // its music switch
            }
            ASSERT_EQ(valueOnDisk(file, SavedKeys::kMusicOpen), 0) << "the click was not saved";
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(rng)));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended before the kill, status " << status;

        KeyValueStore store(folder.string());
        EXPECT_FALSE(store.isInMemory());
        EXPECT_EQ(store.getIntegerForKey(SavedKeys::kLevelNum, 0), 7);
        EXPECT_EQ(store.getIntegerForKey(SavedKeys::levelStar(3), 0), 2);
        EXPECT_FALSE(store.getBoolForKey(SavedKeys::kMusicOpen, true));
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos)
                << e.path() << ": the file was moved aside";
    }

    pid_t last = startDesktop(env, {"--software", "--capture-frame", "45:" + home + "/after.png"});
    int status = 0;
    waitpid(last, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::exists(home + "/after.png"));
    KeyValueStore store(folder.string());
    EXPECT_EQ(store.getIntegerForKey(SavedKeys::kLevelNum, 0), 7);
}
