// How loud a big pop gets at the sound device: the pop effect asked for once per popped piece in
// one tick, mixed by the real SDL_mixer engine into SDL's disk driver (a file instead of a
// speaker, written as fast as the mixer can go), then every 16-bit sample of the file read back.
// The figures are the samples written, those that sound at all, and those at full scale
// (clipped); a clean mix has none clipped however many pieces pop.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"

namespace fs = std::filesystem;

namespace {

struct MixFigures {
    int64_t samples = 0, sounding = 0, clipped = 0;
};

MixFigures countSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MixFigures f;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<int16_t>(uint16_t(uint8_t(bytes[i])) |
                                            uint16_t(uint8_t(bytes[i + 1])) << 8);
        ++f.samples;
        if (v != 0) ++f.sounding;
        if (v == INT16_MAX || v == INT16_MIN) ++f.clipped;
    }
    return f;
}

// Plays `pieces` pops in one tick and lets them ring out; answers what the device wrote.
MixFigures mixPop(int pieces) {
    const std::string raw = (fs::temp_directory_path() / "candybox-mix-bench.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const std::string pop = (fs::path(CANDYBOX_BENCH_ASSET_DIR) / "sounds" / "pop.wav").string();
    {
        std::unique_ptr<engine::SdlMixerAudioEngine> device = engine::SdlMixerAudioEngine::create();
        if (!device) return {};
        for (int i = 0; i < pieces; ++i) device->playEffect(pop, false, 1.0f, 0.0f, 1.0f);
        // The mixer runs in the device's thread; the pop is over when no channel plays.
        for (int i = 0; i < 1000 && device->playingEffectCount() > 0; ++i) SDL_Delay(5);
    }
    MixFigures f = countSamples(raw);
    std::error_code ec;
    fs::remove(raw, ec);
    return f;
}

void BM_PopMix(benchmark::State& state) {
    engine::setLogToStderr(false);
    MixFigures f;
    for (auto _ : state) f = mixPop(int(state.range(0)));
    if (f.samples == 0) state.SkipWithError("no disk audio driver in this SDL");
    state.counters["samples"] = double(f.samples);
    state.counters["sounding"] = double(f.sounding);
    state.counters["clipped"] = double(f.clipped);
}
BENCHMARK(BM_PopMix)->Arg(1)->Arg(7)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
