// What the game's pictures cost in memory once drawn, for each way of keeping their pixels:
// "keep" holds every picture's pixels beside the device's upload (any later device can upload
// again at once); "release" lets the pixels go after the upload and reads the file again if
// another device needs them. Every picture of the asset root is loaded and drawn once, as a
// long session would; the figures are the bytes held (pixels, uploads) and the process's
// resident size. The window case runs where a display exists (xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kMB = 1024.0 * 1024.0;

double residentMB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / kMB;
}

std::vector<std::string> gamePictures() {
    std::vector<std::string> names;
    fs::path root(CANDYBOX_BENCH_ASSET_DIR);
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root, ec)) {
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".png" || ext == ".jpg"))
            names.push_back(fs::relative(e.path(), root).string());
    }
    return names;
}

// Loads every picture and puts one small quad of each in a list.
DrawList loadAll(const std::vector<std::string>& names) {
    DrawList list;
    for (const std::string& n : names) {
        Texture* t = TextureCache::getInstance().addImage(n);
        if (!t) continue;
        Vertex q[4] = {
            {{0, 0}, {0, 1}, {}}, {{8, 0}, {1, 1}, {}}, {{0, 8}, {0, 0}, {}}, {{8, 8}, {1, 0}, {}}};
        list.addQuad(t, BlendMode::Alpha, q);
    }
    return list;
}

void report(benchmark::State& state, const SdlRenderDevice& device, double rssBefore,
            std::size_t pictures) {
    state.counters["pictures"] = double(pictures);
    state.counters["pixels_MB"] = double(Texture::liveImageBytes()) / kMB;
    state.counters["uploads_MB"] = double(device.uploadBytes()) / kMB;
    state.counters["held_MB"] = double(Texture::liveImageBytes() + device.uploadBytes()) / kMB;
    state.counters["rss_growth_MB"] = residentMB() - rssBefore;
    state.counters["rss_MB"] = residentMB();
}

void dropAll() {
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::instance().drain();
}

void BM_PicturesThroughSoftwareRenderer(benchmark::State& state) {
    setLogToStderr(false);
    FileUtils::getInstance().setAssetRoot(CANDYBOX_BENCH_ASSET_DIR);
    setReleaseImagesAfterUpload(state.range(0) != 0);
    std::vector<std::string> names = gamePictures();
    for (auto _ : state) {
        double before = residentMB();
        Screenshot shot;
        DrawList list = loadAll(names);
        shot.capture(list);
        state.PauseTiming();
        report(state, *shot.device(), before, list.commands().size());
        dropAll();
        state.ResumeTiming();
    }
    setReleaseImagesAfterUpload(false);
}
BENCHMARK(BM_PicturesThroughSoftwareRenderer)
    ->ArgName("release")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PicturesThroughWindowRenderer(benchmark::State& state) {
    setLogToStderr(false);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 450, 800, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    FileUtils::getInstance().setAssetRoot(CANDYBOX_BENCH_ASSET_DIR);
    setReleaseImagesAfterUpload(state.range(0) != 0);
    std::vector<std::string> names = gamePictures();
    for (auto _ : state) {
        double before = residentMB();
        SdlRenderDevice device(renderer, false);
        DrawList list = loadAll(names);
        device.render(list);
        state.PauseTiming();
        report(state, device, before, list.commands().size());
        dropAll();
        state.ResumeTiming();
    }
    setReleaseImagesAfterUpload(false);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PicturesThroughWindowRenderer)
    ->ArgName("release")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
