// The real desktop game under a virtual X display: it opens its window and draws the splash.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "support/Process.h"
#include "support/TestEnv.h"

using process::quote;

namespace {

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(DesktopSmoke, DrawsTheSplashInItsWindow) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = testenv::makeTempDir("desktop-smoke");
    std::string shot = dir + "/frame.png";
    // The GL driver is loaded and unloaded by SDL: what it keeps cannot be named for the leak
    // check, so the check stays with the in-process tests.
    std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
        "800x1000x24' " +
        quote(process::binary("candybox")) + " --profile " + quote(dir + "/profile") +
        " --capture-frame 45:" + quote(shot);
    process::Result r = process::run(command);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.err;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    // The default window, 450 x 800, is the design space at 0.625: no borders.
    EXPECT_EQ(s->w, 450);
    EXPECT_EQ(s->h, 800);
    long light = 0, samples = 0;
    for (int y = 0; y < s->h; y += 10)
        for (int x = 0; x < s->w; x += 10) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            light += (p[0] + p[1] + p[2]) / 3 > 180;
            ++samples;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(light, samples * 8 / 10) << "the splash is light; a black or empty window is not it";
}

// Reads the pixel at (x, y) of a PNG made by the game.
struct Picture {
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    int brightness(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return (p[0] + p[1] + p[2]) / 3;
    }
    SDL_Surface* s = nullptr;
};

TEST(DesktopSmoke, AWiderWindowShowsTheWholeGameBetweenBorders) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = testenv::makeTempDir("desktop-smoke");
    std::string shot = dir + "/wide.png";
    std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
        "1000x1000x24' " +
        quote(process::binary("candybox")) + " --software --window 700x800 --profile " +
        quote(dir + "/profile") + " --capture-frame 45:" + quote(shot);
    process::Result r = process::run(command);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic(shot);
    ASSERT_NE(pic.s, nullptr) << IMG_GetError();
    ASSERT_EQ(pic.s->w, 700);
    // 800 high binds the scale to 0.625: the game is 450 wide, with 125-pixel borders.
    for (int y : {10, 400, 790}) {
        EXPECT_LT(pic.brightness(60, y), 10) << "left border at y " << y;
        EXPECT_LT(pic.brightness(640, y), 10) << "right border at y " << y;
        EXPECT_GT(pic.brightness(350, y), 150) << "the splash at y " << y;
    }
}

TEST(DesktopSmoke, BadArgumentsExitWithTwo) {
    for (const char* args : {"--bogus", "--window 10x10", "--seed -1", "--capture-frame x"}) {
        process::Result r = process::run(quote(process::binary("candybox")) + " " + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find(std::string(args).substr(0, 6)), std::string::npos) << r.err;
    }
}

}  // namespace
