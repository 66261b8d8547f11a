// CPU of the bursts alone: thirty of the game's bursts start in one tick, as when thirty pieces
// pop, and play out (emission over the first six ticks, then ~900 particles falling and fading).
// Each tick is the director's tick and building the draw list. Reported per tick: the first
// (every burst's first emission), and the median of the ticks in which all 900 are alive.
// Under `valgrind --tool=callgrind --instr-atstart=no`, only the first run of a whole life is
// recorded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameEffects.h"
#include "support/TestImage.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

using namespace engine;

namespace {

double cpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

RefPtr<Texture> makeTexture() {
    return RefPtr<Texture>(
        Texture::createWithImage(testimage::filled(32, 32, Color4B{255, 255, 255, 255})));
}

void BM_ThirtyBursts(benchmark::State& state) {
    setLogToStderr(false);
    RefPtr<Texture> texture = makeTexture();
    Director& d = Director::getInstance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.tick();
    DrawList list;
    std::vector<double> first, full;
    int peak = 0, ticksPerLife = 0;
    bool recorded = false;
    for (auto _ : state) {
        if (!recorded) CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < 30; ++i) {
            ParticleExplosion* burst = createStarParticleEffect(0, "");
            burst->setTexture(texture.get());
            burst->setPosition({45.0f + 90 * float(i % 8), 207.0f + 90 * float(i / 8)});
            scene->addChild(burst);
        }
        int t = 0;
        for (; !scene->getChildren().empty(); ++t) {
            const double t0 = cpuUs();
            d.tick();
            d.drawScene(list);
            const double us = cpuUs() - t0;
            int alive = 0;
            for (const auto& c : scene->getChildren())
                alive += static_cast<ParticleSystem*>(c.get())->getParticleCount();
            peak = std::max(peak, alive);
            if (t == 0) first.push_back(us);
            if (alive == 900) full.push_back(us);
        }
        ticksPerLife = t;
        if (!recorded) CALLGRIND_STOP_INSTRUMENTATION;
        recorded = true;
    }
    state.counters["first_tick_us"] = median(first);
    state.counters["full_tick_us"] = median(full);
    state.counters["peak_particles"] = peak;
    state.counters["ticks_per_life"] = ticksPerLife;
    d.reset();
}
BENCHMARK(BM_ThirtyBursts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
