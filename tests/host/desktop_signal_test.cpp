// The desktop game ends cleanly on SIGTERM, on SIGINT and when its window is closed, in every state
// a player can leave it in: the splash, the start screen, the leave-the-game question, a run in
// play. Each time it exits with 0 and what the player set before the end is in the store's main
// file, not only in its log. Without a display it refuses to run unseen unless the invisible
// driver is asked for by name.
//
// The clicks and keys go to the test's own virtual display through xdotool. That display has no
// window manager, so the test sends the close one sends when the window's close button is clicked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
using process::quote;
namespace fs = std::filesystem;

namespace {

// Far beyond the moment a clean end takes: only a game that does not end reaches it.
constexpr auto kHang = std::chrono::seconds(20);
// In place of a signal: the window is closed.
constexpr int kCloseWindow = 0;

// A point of the 720 x 1280 design space on the 1000 x 1000 screen: the default 450 x 800 window
// is centred there and shows the design space at 0.625, y downward.
std::string screenPoint(float x, float y) {
    return std::to_string(275 + int(x * 0.625f)) + " " +
           std::to_string(100 + int((1280 - y) * 0.625f));
}

class DesktopSignal : public ::testing::Test {
protected:
    void SetUp() override {
        if (x.display().empty()) GTEST_SKIP() << "no Xvfb to start a virtual display with";
        engine::setLogToStderr(false);
        profile = fs::path(testenv::makeTempDir("desktop-signal")) / "profile";
        KeyValueStore store(profile.string());
        store.setIntegerForKey(SavedKeys::kLevelNum, 7);
        store.flush();
        store.flushPending();
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void start() {
        const std::string bin = process::binary("candybox"), dir = profile.string();
        const std::string display = "DISPLAY=" + x.display();
        pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("env", "env", display.c_str(), "SDL_AUDIODRIVER=dummy",
                   "ASAN_OPTIONS=detect_leaks=0", bin.c_str(), "--software", "--profile",
                   dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool xdo(const std::string& args) {
        return process::run("DISPLAY=" + x.display() + " xdotool " + args).exitCode == 0;
    }
    void click(float dx, float dy) {
        xdo("mousemove " + screenPoint(dx, dy) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // What the store's main file holds, read from a copy of it alone: a value still only in the
    // write-ahead log beside it is not there.
    struct Held {
        int levelNum;
        bool musicOpen;
    };
    Held mainFileHolds() {
        const fs::path copy = fs::path(testenv::makeTempDir("main-file")) / "p";
        fs::create_directories(copy);
        fs::copy_file(profile / KeyValueStore::kFileName, copy / KeyValueStore::kFileName);
        KeyValueStore store(copy.string());
        return {store.getIntegerForKey(SavedKeys::kLevelNum, -1),
                store.getBoolForKey(SavedKeys::kMusicOpen, true)};
    }
    bool running() { return waitpid(pid, &status, WNOHANG) == 0; }
    // Once the game is on the start screen, the music switch is turned off (it is saved, though
    // not flushed, at once). The splash stays five seconds; until the screen is up, clicks fall
    // on nothing, so the pair is tried again until the key is set.
    bool toStartScreenWithMusicOff() {
        for (int i = 0; i < 60 && running(); ++i) {
            click(80, 100);   // the option button
            click(200, 100);  // its music switch
            if (!KeyValueStore(profile.string()).getBoolForKey(SavedKeys::kMusicOpen, true))
                return true;
        }
        return false;
    }
    // Sends the signal, or closes the window, and waits for the end; false when the game did not
    // end.
    bool endAndWait(int sig) {
        const auto until = std::chrono::steady_clock::now() + kHang;
        if (sig != kCloseWindow) kill(pid, sig);
        // On the splash the window may not be made yet.
        while (sig == kCloseWindow && x.closeWindowsOf(pid) == 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    testenv::VirtualDisplay x{1000, 1000};
    fs::path profile;
    pid_t pid = -1;
    int status = 0;
};

TEST_F(DesktopSignal, EndsCleanlyWithTheStoreFlushedInEveryState) {
    if (!xdo("version")) GTEST_SKIP() << "no xdotool to click and type with";
    const auto stay = [] {};
    const auto askToLeave = [&] {
        xdo("mousemove " + screenPoint(360, 640) + " key Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    const auto playEndless = [&] {
        click(360, 640 - 320);  // the endless run
        std::this_thread::sleep_for(std::chrono::seconds(3));
    };
    struct Row {
        const char* state;
        int sig;        // or kCloseWindow
        bool musicOff;  // the player turned music off before the end
        std::function<void()> then;
    } rows[] = {
        {"the splash", SIGTERM, false, stay},
        {"the start screen", SIGINT, true, stay},
        {"the leave-the-game question", SIGTERM, true, askToLeave},
        {"a run in play", SIGINT, true, playEndless},
        {"the splash, window closed", kCloseWindow, false, stay},
        {"the start screen, window closed", kCloseWindow, true, stay},
        {"the leave-the-game question, window closed", kCloseWindow, true, askToLeave},
        {"a run in play, window closed", kCloseWindow, true, playEndless},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        KeyValueStore(profile.string()).setBoolForKey(SavedKeys::kMusicOpen, true);
        start();
        ASSERT_GT(pid, 0);
        if (r.musicOff) {
            ASSERT_TRUE(toStartScreenWithMusicOff()) << "the click was not saved";
        } else {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        r.then();
        ASSERT_TRUE(running()) << "the game ended before it was told to, status " << status;
        ASSERT_TRUE(endAndWait(r.sig)) << "the game did not end when told to";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        const Held held = mainFileHolds();
        EXPECT_EQ(held.levelNum, 7);
        EXPECT_EQ(held.musicOpen, !r.musicOff);
    }
}

// With no display SDL would fall back to a driver that shows nothing; the game says so and stops,
// unless that driver is what was asked for.
TEST(DesktopNoDisplay, RefusesToRunUnseenUnlessAskedTo) {
    const std::string dir = testenv::makeTempDir("no-display");
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
    const std::string run = quote(process::binary("candybox")) + " --software --profile " +
                            quote(dir + "/profile") + " --capture-frame 5:" + quote(dir + "/f.png");
    struct Row {
        const char* driver;  // SDL_VIDEODRIVER, "" for unset
        int exitCode;
        const char* says;
    } rows[] = {
        {"", 1, "no display to show the game on"},
        {"x11", 1, "cannot start SDL"},
        {"offscreen", 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + r.driver);
        fs::remove(dir + "/f.png");
        const std::string driver = *r.driver ? std::string("SDL_VIDEODRIVER=") + r.driver : "";
        process::Result res = process::run(env + driver + " timeout -k 5 60 " + run);
        EXPECT_EQ(res.exitCode, r.exitCode) << res.err;
        if (*r.says) {
            EXPECT_NE(res.err.find(r.says), std::string::npos) << res.err;
        }
        EXPECT_EQ(fs::exists(dir + "/f.png"), r.exitCode == 0);
    }
}

}  // namespace
