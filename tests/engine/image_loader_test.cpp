// The picture loader: pictures decoded ahead, on the worker or in idle time, are the same pixels
// as those decoded at once; a failure is reported when the picture is taken; and the texture
// cache's prefetch feeds the loader without changing what the game gets or logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/ImageLoader.h"
#include "engine/resource/TextureCache.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace engine;
using Source = ImageLoader::Source;

namespace {

constexpr auto kLongWait = std::chrono::seconds(30);

// Rows of different colours, so a picture taken upside down or from another file shows.
Image stripes(int w, int h, uint8_t tint) {
    Image im;
    im.width = w;
    im.height = h;
    im.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &im.pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = uint8_t(y * 20);
            p[1] = uint8_t(x * 10);
            p[2] = tint;
            p[3] = uint8_t(255 - y);
        }
    return im;
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        root_ = testenv::makeTempDir("image-loader");
        FileUtils::getInstance().setAssetRoot(root_.string());
        FileUtils::getInstance().setSearchPaths({});
        TextureCache::getInstance().removeAllTextures();
        loader().setThreaded(true);
    }
    void TearDown() override {
        loader().setHeld(false);
        loader().setThreaded(true);
        TextureCache::getInstance().removeAllTextures();
    }
    static ImageLoader& loader() { return ImageLoader::getInstance(); }

    std::string writePicture(const std::string& name, const Image& im) {
        fs::path p = root_ / name;
        fs::create_directories(p.parent_path());
        std::string why;
        EXPECT_TRUE(encodePngFile(im, p.string(), &why)) << why;
        return p.string();
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        fs::path p = root_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static void waitIdle() { loader().useIdleTime(ImageLoader::Clock::now() + kLongWait); }

    fs::path root_;
};

TEST_F(ImageLoaderTest, EveryWayOfHavingAPictureGivesTheFilesPixels) {
    struct Case {
        const char* name;
        bool threaded;
        bool requested;
        bool idleTime;
        Source expected;
    } cases[] = {
        {"decoded ahead by the worker", true, true, true, Source::Ready},
        {"decoded ahead in idle time, no thread", false, true, true, Source::Ready},
        {"requested, not started before it was asked for", false, true, false, Source::Queued},
        {"never requested, with a worker", true, false, true, Source::Unasked},
        {"never requested, without", false, false, false, Source::Unasked},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image drawn = stripes(7, 5, uint8_t(n * 30));
        const std::string path = writePicture("p" + std::to_string(n++) + ".png", drawn);
        loader().setThreaded(c.threaded);
        if (c.requested) loader().request(path);
        if (c.idleTime) waitIdle();
        ImageLoader::Decoded d = loader().take(path);
        EXPECT_EQ(d.source, c.expected);
        EXPECT_TRUE(d.error.empty()) << d.error;
        EXPECT_EQ(d.image.width, 7);
        EXPECT_EQ(d.image.height, 5);
        EXPECT_EQ(d.image.pixels, drawn.pixels);
        // Taken once: the loader keeps nothing of it.
        EXPECT_EQ(loader().take(path).source, Source::Unasked);
    }
}

// The window host holds the loader until its first frame is up.
TEST_F(ImageLoaderTest, AHeldLoaderDecodesNothingAheadYetATakeStillGivesThePixels) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "worker" : "idle time");
        loader().setThreaded(threaded);
        const Image drawnA = stripes(6, 4, threaded ? 10 : 20);
        const Image drawnB = stripes(5, 3, threaded ? 30 : 40);
        const std::string a = writePicture(threaded ? "ha.png" : "ia.png", drawnA);
        const std::string b = writePicture(threaded ? "hb.png" : "ib.png", drawnB);
        loader().setHeld(true);
        loader().request(a);
        loader().request(b);
        waitIdle();  // answers at once while held
        EXPECT_FALSE(loader().idle());
        ImageLoader::Decoded da = loader().take(a);
        EXPECT_EQ(da.source, Source::Queued);
        EXPECT_EQ(da.image.pixels, drawnA.pixels);

        loader().setHeld(false);
        waitIdle();
        EXPECT_TRUE(loader().idle());
        ImageLoader::Decoded db = loader().take(b);
        EXPECT_EQ(db.source, Source::Ready);
        EXPECT_EQ(db.image.pixels, drawnB.pixels);
    }
}

TEST_F(ImageLoaderTest, AFailureIsReportedWhenThePictureIsTakenNotBefore) {
    const std::string broken = writeBytes("broken.png", "\x89PNG\r\n\x1a\n not really");
    const std::string absent = (root_ / "absent.png").string();
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "worker" : "idle time");
        loader().setThreaded(threaded);
        for (const std::string& path : {broken, absent}) {
            loader().request(path);
            waitIdle();
            ImageLoader::Decoded d = loader().take(path);
            EXPECT_EQ(d.source, Source::Ready) << path;
            EXPECT_TRUE(d.image.empty()) << path;
            EXPECT_FALSE(d.error.empty()) << path;
        }
    }
}

TEST_F(ImageLoaderTest, IdleTimeWithoutAThreadStopsAtItsDeadline) {
    loader().setThreaded(false);
    const std::string a = writePicture("a.png", stripes(4, 4, 1));
    const std::string b = writePicture("b.png", stripes(4, 4, 2));
    loader().request(a);
    loader().request(b);
    loader().useIdleTime(ImageLoader::Clock::now() - std::chrono::milliseconds(1));
    EXPECT_FALSE(loader().idle());
    EXPECT_EQ(loader().take(b).source, Source::Queued);
    waitIdle();
    EXPECT_TRUE(loader().idle());
    EXPECT_EQ(loader().take(a).source, Source::Ready);
}

TEST_F(ImageLoaderTest, AClearForgetsWhatWasDecodedAhead) {
    const std::string a = writePicture("a.png", stripes(3, 3, 9));
    loader().request(a);
    waitIdle();
    TextureCache::getInstance().removeAllTextures();  // clears the loader with the cache
    EXPECT_EQ(loader().take(a).source, Source::Unasked);
}

// Taken in the opposite order from the worker's, while it runs: some ready, some in its hands,
// some not started; each must still be its own file's pixels, and nothing is left behind.
TEST_F(ImageLoaderTest, TakingWhileTheWorkerRunsGivesEachFileItsOwnPixels) {
    std::vector<std::string> paths;
    std::vector<Image> drawn;
    for (int i = 0; i < 24; ++i) {
        drawn.push_back(stripes(40 + i, 30, uint8_t(i * 7)));
        paths.push_back(writePicture("many/" + std::to_string(i) + ".png", drawn.back()));
    }
    for (int round = 0; round < 3; ++round) {
        for (const std::string& p : paths) loader().request(p);
        for (std::size_t i = paths.size(); i-- > 0;) {
            ImageLoader::Decoded d = loader().take(paths[i]);
            ASSERT_EQ(d.image.pixels, drawn[i].pixels) << paths[i];
            EXPECT_NE(d.source, Source::Unasked);
        }
    }
    // The copies the worker finished after the frame thread had decoded them itself are dropped.
    waitIdle();
    EXPECT_TRUE(loader().idle());
    for (const std::string& p : paths) EXPECT_EQ(loader().take(p).source, Source::Unasked) << p;
}

TEST_F(ImageLoaderTest, PrefetchChangesNeitherTheTextureNorTheLog) {
    writePicture("images/ok.png", stripes(6, 2, 5));
    writeBytes("images/broken.png", "\x89PNG\r\n\x1a\n not really");
    TextureCache& tc = TextureCache::getInstance();
    tc.prefetch({"images/ok.png", "images/broken.png", "images/absent.png"}, true);
    waitIdle();
    clearRecentLogLines();
    Texture* ok = tc.addImage("images/ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->pixelsWide(), 6);
    EXPECT_EQ(ok->pixelsHigh(), 2);
    EXPECT_TRUE(recentLogLines().empty());
    // The failures are logged when the game asks, once each, as without the prefetch.
    for (const char* name : {"images/broken.png", "images/absent.png"}) {
        EXPECT_EQ(tc.addImage(name), nullptr) << name;
        EXPECT_EQ(tc.addImage(name), nullptr) << name;
        EXPECT_EQ(testenv::countLogLinesContaining(name), 1) << name;
    }
    // A picture loaded already, or given up on, is not decoded again.
    tc.prefetch({"images/ok.png", "images/broken.png"}, true);
    EXPECT_TRUE(loader().idle());
    EXPECT_EQ(loader().take((root_ / "images/ok.png").string()).source, Source::Unasked);
}

// A scene's list replaces the last one's: what the player can no longer reach soon is let go,
// what both lists name is kept as decoded. An overlay's list only adds.
TEST_F(ImageLoaderTest, APrefetchLetsGoOfWhatTheLastOneAskedForAndNoLongerNeeded) {
    writePicture("images/a.png", stripes(2, 2, 1));
    writePicture("images/b.png", stripes(2, 2, 2));
    writePicture("images/c.png", stripes(2, 2, 3));
    TextureCache& tc = TextureCache::getInstance();
    struct Case {
        const char* name;
        bool onlyThese;
        Source a;
    } cases[] = {
        {"a new screen's list replaces the last", true, Source::Unasked},
        {"an overlay's list adds to its screen's", false, Source::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tc.prefetch({"images/a.png", "images/b.png"}, true);
        waitIdle();
        tc.prefetch({"images/b.png", "images/c.png"}, c.onlyThese);
        waitIdle();
        EXPECT_EQ(loader().take((root_ / "images/a.png").string()).source, c.a);
        EXPECT_EQ(loader().take((root_ / "images/b.png").string()).source, Source::Ready);
        EXPECT_EQ(loader().take((root_ / "images/c.png").string()).source, Source::Ready);
    }
}

}  // namespace
