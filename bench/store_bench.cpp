// What the end of a tick costs the frame thread when the tick asked for a durable sync: a few
// sets (score labels landing), one flush, then flushPending() as the tick-end hook calls it.
// Only flushPending() is timed, by the wall clock and by the frame thread's own CPU clock.
// Argument: 1 lets the previous sync finish first (untimed), as when the ticks that ask are
// further apart than a sync takes; 0 asks back to back, so the hand-over meets a running sync.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

using engine::KeyValueStore;

namespace {

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs `prepare` untimed and `timed` timed once per iteration, on a store of its own, and reports
// the timed part's mean thread CPU time and worst wall time beside the wall time per iteration.
template <class Prepare, class Timed>
void timeOnStore(benchmark::State& state, Prepare prepare, Timed timed) {
    engine::setLogToStderr(false);
    const std::string dir = testenv::makeTempDir("store-bench");
    double cpu = 0;
    double worst = 0;
    {
        KeyValueStore store(dir);
        for (auto _ : state) {
            prepare(store);
            const double wall0 = wallSeconds();
            const double cpu0 = threadSeconds();
            timed(store);
            const double cpu1 = threadSeconds();
            const double wall = wallSeconds() - wall0;
            state.SetIterationTime(wall);
            cpu += cpu1 - cpu0;
            if (wall > worst) worst = wall;
        }
    }
    state.counters["thread_cpu_us"] = cpu * 1e6 / double(state.iterations());
    state.counters["worst_wall_us"] = worst * 1e6;
    std::filesystem::remove_all(dir);
}

void BM_FlushPendingWithASync(benchmark::State& state) {
    int round = 0;
    timeOnStore(
        state,
        [&](KeyValueStore& store) {
            if (state.range(0) != 0) store.waitForSync();
            for (int i = 0; i < 3; ++i)
                store.setIntegerForKey("pass_score_" + std::to_string(i), ++round);
            store.flush();
        },
        [](KeyValueStore& store) { store.flushPending(); });
}
BENCHMARK(BM_FlushPendingWithASync)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first set after a sync has finished: the write that starts the WAL over syncs the WAL's new
// header, and that is the frame thread's to pay unless the worker has done it.
void BM_FirstSetAfterASync(benchmark::State& state) {
    int round = 0;
    timeOnStore(
        state,
        [&](KeyValueStore& store) {
            store.setIntegerForKey("pass_score_0", ++round);
            store.flush();
            store.flushPending();
            store.waitForSync();
        },
        [&](KeyValueStore& store) { store.setIntegerForKey("pass_score_1", round); });
}
BENCHMARK(BM_FirstSetAfterASync)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
