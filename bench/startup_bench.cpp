// Start-up to the first drawn frame, and peak memory, of the real binaries as processes: the time
// runs from the spawn until the child says (through --first-frame-fd) that its first frame is
// drawn, so loading the program and its libraries and all of start-up count, and nothing after.
// The headless runner draws frame 1 into its software picture; the desktop game presents its first
// frame in a window of a virtual X display started once for the run. Peak memory is the child's
// maximum resident set; a minute of level play with the greedy bot shows what playing adds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/VirtualDisplay.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    return fs::path(CANDYBOX_BENCH_ASSET_DIR).parent_path().string();
}

struct Child {
    int exitCode = -1;
    double peakMb = 0;
    double firstFrameMs = -1;  // from the spawn to the child's byte on its first-frame pipe
};

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// With notify, the child finds the write end of a pipe as descriptor 3.
Child runChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
               bool notify = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<char*> cargv, cenv;
    for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cargv.push_back(nullptr);
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int fds[2] = {-1, -1};
    if (notify && pipe(fds) == 0) {
        // The read end first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    }
    pid_t pid = 0;
    Child c;
    double start = nowMs();
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0) {
        if (fds[0] >= 0) {
            close(fds[1]);
            fds[1] = -1;
            char byte = 0;
            if (read(fds[0], &byte, 1) == 1) c.firstFrameMs = nowMs() - start;
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
            c.exitCode = WEXITSTATUS(status);
        c.peakMb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    for (int fd : fds)
        if (fd >= 0) close(fd);
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

std::string tempPath(const char* name) {
    return (fs::temp_directory_path() / name).string();
}

void report(benchmark::State& state, double peakMb, bool ok) {
    state.counters["peak_rss_MB"] = peakMb;
    if (!ok) state.SkipWithError("the child failed");
}

// The iteration time is the first-frame time of each child (manual timing).
void SimFirstFrame(benchmark::State& state) {
    double peak = 0;
    bool ok = true;
    for (auto _ : state) {
        Child c = runChild(
            {buildDir() + "/candybox-sim", "--seed", "1", "--frames", "1", "--first-frame-fd", "3"},
            {}, true);
        ok = ok && c.exitCode == 0 && c.firstFrameMs >= 0;
        state.SetIterationTime(std::max(c.firstFrameMs, 0.0) / 1e3);
        peak = std::max(peak, c.peakMb);
    }
    report(state, peak, ok);
}

void SimMinuteOfPlay(benchmark::State& state) {
    double peak = 0;
    bool ok = true;
    for (auto _ : state) {
        Child c = runChild({buildDir() + "/candybox-sim", "--seed", "1", "--start", "level:0",
                            "--autoplay", "greedy", "--frames", "3600"});
        ok = ok && c.exitCode == 0;
        peak = std::max(peak, c.peakMb);
    }
    report(state, peak, ok);
}

// range(0): 1 draws through SDL's software renderer (--software), 0 through the GPU renderer.
void DesktopFirstFrame(benchmark::State& state) {
    // One virtual display for every desktop run.
    static testenv::VirtualDisplay x(800, 1000);
    if (x.display().empty()) {
        state.SkipWithError("no virtual X display (Xvfb)");
        for (auto _ : state) {
        }
        return;
    }
    std::string profile = tempPath("candybox-bench-profile");
    std::vector<std::string> argv = {buildDir() + "/candybox", "--seed", "1", "--profile", profile,
                                     "--first-frame-fd",       "3"};
    if (state.range(0)) argv.push_back("--software");
    double peak = 0;
    bool ok = true;
    for (auto _ : state) {
        Child c = runChild(argv, {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, true);
        ok = ok && c.exitCode == 0 && c.firstFrameMs >= 0;
        state.SetIterationTime(std::max(c.firstFrameMs, 0.0) / 1e3);
        peak = std::max(peak, c.peakMb);
    }
    report(state, peak, ok);
    fs::remove_all(profile);
}

}  // namespace

BENCHMARK(SimFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(DesktopFirstFrame)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(SimMinuteOfPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
