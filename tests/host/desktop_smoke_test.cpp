// The real desktop game on a virtual X display: it opens its window and draws the splash, whole
// and between borders in a window of another shape.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/ImageCodec.h"
#include "support/Process.h"
#include "support/TestEnv.h"
#include "support/VirtualDisplay.h"

using process::quote;

namespace {

// A PNG the game wrote, as RGBA pixels.
struct Picture {
    explicit Picture(const std::string& path) { engine::decodeImageFile(path, image, &error); }
    int brightness(int x, int y) const {
        const uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }
    engine::Image image;
    std::string error;
};

class DesktopSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        if (x.display().empty()) GTEST_SKIP() << "no Xvfb to start a virtual display with";
        dir = testenv::makeTempDir("desktop-smoke");
    }
    // The GL driver is loaded and unloaded by SDL, and what it keeps cannot be named for the leak
    // check: that check stays with the in-process tests. A run that has not ended in two minutes
    // is stopped, so a stall fails this test instead of holding the whole test run.
    process::Result runDesktop(const std::string& args,
                               const std::string& env = "SDL_AUDIODRIVER=dummy") {
        process::Result r = process::run("DISPLAY=" + x.display() + " " + env +
                                         " ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 " +
                                         quote(process::binary("candybox")) + " --profile " +
                                         quote(dir + "/profile") + " " + args);
        if (r.exitCode != 0 && !x.alive()) r.err += "\n(the virtual display was gone)";
        return r;
    }

    testenv::VirtualDisplay x{1000, 1000};
    std::string dir;
};

TEST_F(DesktopSmoke, DrawsTheSplashInItsWindow) {
    std::string shot = dir + "/frame.png";
    process::Result r = runDesktop("--capture-frame 45:" + quote(shot));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic(shot);
    ASSERT_FALSE(pic.image.empty()) << pic.error << "\n" << r.err;
    // The default window, 450 x 800, is the design space at 0.625: no borders.
    EXPECT_EQ(pic.image.width, 450);
    EXPECT_EQ(pic.image.height, 800);
    long light = 0, samples = 0;
    for (int y = 0; y < pic.image.height; y += 10)
        for (int px = 0; px < pic.image.width; px += 10, ++samples)
            light += pic.brightness(px, y) > 180;
    EXPECT_GT(light, samples * 8 / 10) << "the splash is light; a black or empty window is not it";
}

TEST_F(DesktopSmoke, AWiderWindowShowsTheWholeGameBetweenBorders) {
    std::string shot = dir + "/wide.png";
    process::Result r = runDesktop("--software --window 700x800 --capture-frame 45:" + quote(shot));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic(shot);
    ASSERT_FALSE(pic.image.empty()) << pic.error;
    ASSERT_EQ(pic.image.width, 700);
    // 800 high binds the scale to 0.625: the game is 450 wide, with 125-pixel borders.
    for (int y : {10, 400, 790}) {
        EXPECT_LT(pic.brightness(60, y), 10) << "left border at y " << y;
        EXPECT_LT(pic.brightness(640, y), 10) << "right border at y " << y;
        EXPECT_GT(pic.brightness(350, y), 150) << "the splash at y " << y;
    }
}

// The software renderer presents at once: the loop still shows at most one frame per tick, and
// --stats says so on the way out.
TEST_F(DesktopSmoke, StatsCountNoMoreFramesThanTicks) {
    process::Result r =
        runDesktop("--software --stats --capture-frame 40:" + quote(dir + "/stats.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    double seconds = 0, worstMs = 0;
    long long ticks = 0, frames = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(),
                          "candybox: %lf s, %lld ticks, %lld frames presented, worst frame %lf ms",
                          &seconds, &ticks, &frames, &worstMs),
              4)
        << r.out;
    EXPECT_GE(ticks, 40);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, ticks);
}

// The sound driver is the machine's own here (no dummy): on a machine without a sound device its
// complaints must not reach the terminal either.
TEST_F(DesktopSmoke, TheLogGoesToItsFileAndToTheTerminalOnlyWhenAsked) {
    const std::string log = dir + "/profile/candybox.log";
    process::Result quiet = runDesktop("--capture-frame 5:" + quote(dir + "/a.png"), "");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Log==>"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("ALSA"), std::string::npos) << quiet.err;
    const std::string first = testenv::readFile(log);
    EXPECT_NE(first.find("Log==>exitApp"), std::string::npos) << first;

    process::Result verbose = runDesktop("--verbose --capture-frame 5:" + quote(dir + "/b.png"));
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Log==>exitApp"), std::string::npos) << verbose.err;
    EXPECT_EQ(testenv::readFile(log + ".1"), first) << "the run before is kept whole";
    EXPECT_NE(testenv::readFile(log).find("Log==>exitApp"), std::string::npos);
}

TEST(DesktopArguments, BadArgumentsExitWithTwo) {
    for (const char* args : {"--bogus", "--window 10x10", "--seed -1", "--capture-frame x"}) {
        process::Result r = process::run(quote(process::binary("candybox")) + " " + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find(std::string(args).substr(0, 6)), std::string::npos) << r.err;
    }
}

}  // namespace
