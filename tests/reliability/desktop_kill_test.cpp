// The desktop game killed with SIGKILL while it runs on a player's profile, under a virtual display
// of the test's own. The profile is found as the desktop finds it (XDG_DATA_HOME/candybox); each
// round starts the game, waits until it has the store open, kills it a moment later and then
// opens the store itself: on the file (not moved aside, not in memory) and with every value the
// player had. A last run boots on the profile and ends normally.
//
// CANDYBOX_KILL_SEED sets the random seed of the moments.
#include <gtest/gtest.h>
#include <signal.h>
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
        profile.setBoolForKey(SavedKeys::kMusicOpen, false);
        profile.flush();
        profile.flushPending();
    }
    const std::vector<std::string> env = {"DISPLAY=" + x.display(), "XDG_DATA_HOME=" + home,
                                          "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    const char* seedText = std::getenv("CANDYBOX_KILL_SEED");
    std::mt19937 rng(seedText ? unsigned(std::atoi(seedText)) : 1u);
    std::uniform_int_distribution<int> moment(0, 800);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = startDesktop(env, {"--software"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForOpenStore(folder, pid)) << "the game did not open the store";
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(rng)));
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
