#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"
#include "support/VirtualDisplay.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A quad over a design rectangle; uvs span the whole texture unless given.
void addQuad(DrawList& list, Texture* t, Rect r, Color4B c, BlendMode blend = BlendMode::Alpha) {
    Vertex q[4] = {
        {{r.minX(), r.minY()}, {0, 1}, c},
        {{r.maxX(), r.minY()}, {1, 1}, c},
        {{r.minX(), r.maxY()}, {0, 0}, c},
        {{r.maxX(), r.maxY()}, {1, 0}, c},
    };
    list.addQuad(t, blend, q);
}

Color4B pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Color4B c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Design point to the pixel of a 720 x 1280 picture (y flipped), a little inside the point.
Color4B shotAt(const Screenshot& shot, float x, float y) {
    return testimage::pixelAt(shot.image(), int(x), int(kDesignHeight - y));
}

// A texture of four coloured pixels: red, green on the top row, blue, white below.
RefPtr<Texture> fourColours() {
    return RefPtr<Texture>(
        Texture::createWithImage(testimage::fromPixels(2, 2, {kRed, kGreen, kBlue, kWhite})));
}

// A device over a software surface of any size, as a window of that size would be.
struct SurfaceDevice {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlRenderDevice> device;
    SurfaceDevice(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        device = std::make_unique<SdlRenderDevice>(renderer, false);
    }
    ~SurfaceDevice() {
        device.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        clearRecentLogLines();
        // The headless runner and CI have no display: nothing here may need one.
        for (auto& [name, value] : saved_) {
            const char* v = getenv(name);
            value = v ? std::optional<std::string>(v) : std::nullopt;
        }
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    std::pair<const char*, std::optional<std::string>> saved_[3] = {
        {"SDL_VIDEODRIVER", {}}, {"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}};
};

}  // namespace

TEST_F(RenderTest, ScreenshotPutsAQuadWhereTheDesignSaysWithoutADisplay) {
    DrawList list;
    addQuad(list, nullptr, Rect(100, 200, 200, 100), kRed);
    Screenshot shot;
    ASSERT_TRUE(shot.ok());
    ASSERT_TRUE(shot.capture(list));
    EXPECT_EQ(shot.image().width, 720);
    EXPECT_EQ(shot.image().height, 1280);
    EXPECT_EQ(shotAt(shot, 101, 201), kRed);
    EXPECT_EQ(shotAt(shot, 299, 299), kRed);
    EXPECT_EQ(shotAt(shot, 98, 250), kBlack);
    EXPECT_EQ(shotAt(shot, 200, 302), kBlack);
    EXPECT_EQ(shotAt(shot, 200, 198), kBlack);

    std::string path = testenv::makeTempDir("shot") + "/frame.png";
    std::string error;
    ASSERT_TRUE(writeScreenshot(list, path, &error)) << error;
    Image back;
    ASSERT_TRUE(decodeImageFile(path, back, &error)) << error;
    EXPECT_EQ(back.width, 720);
    EXPECT_EQ(back.height, 1280);
    EXPECT_EQ(testimage::pixelAt(back, 150, 1280 - 250), kRed);
    EXPECT_EQ(testimage::pixelAt(back, 50, 50), kBlack);
}

TEST_F(RenderTest, DrawListBatchesRunsOfOneTextureAndBlendAndNumbersEachPiecesVertices) {
    RefPtr<Texture> picture = fourColours();
    RefPtr<Texture> target(Texture::createRenderTarget(8, 8));
    ASSERT_NE(target, nullptr);
    Texture* t = picture.get();
    const Vertex tri[3] = {{{0, 0}, {0, 0}, kRed}, {{1, 0}, {1, 0}, kRed}, {{0, 1}, {0, 1}, kRed}};
    const uint16_t triIndices[3] = {2, 0, 1};
    using Kind = DrawCommand::Kind;
    struct Expected {
        Kind kind;
        Texture* texture;
        BlendMode blend;
        uint32_t firstIndex, indexCount;
    };
    const Expected expected[] = {
        {Kind::Triangles, t, BlendMode::Alpha, 0, 15},  // two quads and a triangle
        {Kind::Triangles, t, BlendMode::Additive, 15, 6},
        {Kind::BeginTarget, target.get(), BlendMode::Alpha, 21, 0},
        {Kind::Triangles, t, BlendMode::Additive, 21, 6},  // a target breaks the run
        {Kind::EndTarget, nullptr, BlendMode::Alpha, 27, 0},
        {Kind::Triangles, nullptr, BlendMode::Alpha, 27, 6},
    };
    const std::vector<uint32_t> expectedIndices = {
        0,  1,  2,  2,  1,  3,   // the first quad
        4,  5,  6,  6,  5,  7,   // the second
        10, 8,  9,               // the triangle's own order, from vertex 8
        11, 12, 13, 13, 12, 14,  // additive
        15, 16, 17, 17, 16, 18,  // into the target
        19, 20, 21, 21, 20, 22,  // plain colour
    };
    DrawList list;
    // Twice: a list cleared for the next frame builds the same frame again.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        list.clear();
        addQuad(list, t, Rect(0, 0, 10, 10), kRed);
        addQuad(list, t, Rect(10, 0, 10, 10), kGreen);
        list.addTriangles(t, BlendMode::Alpha, tri, 3, triIndices, 3);
        addQuad(list, t, Rect(20, 0, 10, 10), kBlue, BlendMode::Additive);
        list.beginTarget(target.get());
        addQuad(list, t, Rect(30, 0, 10, 10), kBlue, BlendMode::Additive);
        list.endTarget();
        addQuad(list, nullptr, Rect(40, 0, 10, 10), kWhite);

        ASSERT_EQ(list.commands().size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            const DrawCommand& c = list.commands()[i];
            EXPECT_EQ(c.kind, expected[i].kind);
            EXPECT_EQ(c.texture, expected[i].texture);
            EXPECT_EQ(c.blend, expected[i].blend);
            EXPECT_EQ(c.firstIndex, expected[i].firstIndex);
            EXPECT_EQ(c.indexCount, expected[i].indexCount);
        }
        EXPECT_EQ(list.indices(), expectedIndices);
        ASSERT_EQ(list.vertices().size(), 23u);
        EXPECT_EQ(list.vertices()[4].color, kGreen);
        EXPECT_EQ(list.vertices()[8].pos, tri[0].pos);
        EXPECT_EQ(list.vertices()[22].pos, Vec2(50, 10));
        EXPECT_EQ(list.triangleCount(), 11u);
    }
}

TEST_F(RenderTest, QuadsAddedTogetherMakeTheSameListAsOneByOne) {
    RefPtr<Texture> picture = fourColours();
    std::vector<Vertex> quads;
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 4; ++k)
            quads.push_back({{float(q * 10 + k), float(k)},
                             {float(k % 2), float(k / 2)},
                             Color4B{uint8_t(q), uint8_t(k), 0, 255}});
    DrawList oneByOne, together;
    for (DrawList* list : {&oneByOne, &together})
        addQuad(*list, picture.get(), Rect(0, 0, 5, 5), kRed);  // the run they join
    for (int q = 0; q < 3; ++q) oneByOne.addQuad(picture.get(), BlendMode::Alpha, &quads[q * 4]);
    together.addQuads(picture.get(), BlendMode::Alpha, quads.data(), 3);
    together.addQuads(nullptr, BlendMode::Additive, nullptr, 0);  // nothing, not an empty command

    EXPECT_EQ(together.indices(), oneByOne.indices());
    ASSERT_EQ(together.commands().size(), 1u);
    EXPECT_EQ(together.commands()[0].indexCount, oneByOne.commands()[0].indexCount);
    ASSERT_EQ(together.vertices().size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(together.vertices()[i].pos, oneByOne.vertices()[i].pos) << i;
        EXPECT_EQ(together.vertices()[i].uv, oneByOne.vertices()[i].uv) << i;
        EXPECT_EQ(together.vertices()[i].color, oneByOne.vertices()[i].color) << i;
    }
}

TEST_F(RenderTest, UnwritableScreenshotIsAClearErrorNotACrash) {
    DrawList list;
    addQuad(list, nullptr, Rect(0, 0, 10, 10), kRed);
    std::string error;
    EXPECT_FALSE(writeScreenshot(list, "/nonexistent-folder/deeper/s.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/deeper/s.png"), std::string::npos);
    EXPECT_FALSE(writeScreenshot(list, "", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RenderTest, ShowAllFitLeavesBlackBordersOnTheLongerSide) {
    // Window sizes of the phones the game is shown on, and a square one.
    const struct {
        int w, h;
        float scale;
        int borderX, borderY;  // pixels of border on each side
    } cases[] = {
        {1080, 1920, 1.5f, 0, 0},
        {1080, 2340, 1.5f, 0, 210},
        {1600, 2560, 2.0f, 80, 0},
        {400, 400, 0.3125f, 88, 0},  // 87.5, the edge pixel is shared
    };
    for (const auto& c : cases) {
        SurfaceDevice d(c.w, c.h);
        DrawList list;
        addQuad(list, nullptr, Rect(-50, -50, 820, 1380), kWhite);  // past the design area
        d.device->draw(list);
        EXPECT_FLOAT_EQ(d.device->fit().scale, c.scale) << c.w << "x" << c.h;
        int cx = c.w / 2, cy = c.h / 2;
        EXPECT_EQ(pixel(d.surface, cx, cy), kWhite) << c.w << "x" << c.h;
        EXPECT_EQ(pixel(d.surface, c.borderX + 1, c.borderY + 1), kWhite) << c.w << "x" << c.h;
        if (c.borderY > 0) {
            EXPECT_EQ(pixel(d.surface, cx, c.borderY - 2), kBlack) << c.w << "x" << c.h;
            EXPECT_EQ(pixel(d.surface, cx, c.h - c.borderY + 1), kBlack) << c.w << "x" << c.h;
        }
        if (c.borderX > 0) {
            EXPECT_EQ(pixel(d.surface, c.borderX - 2, cy), kBlack) << c.w << "x" << c.h;
            EXPECT_EQ(pixel(d.surface, c.w - c.borderX + 1, cy), kBlack) << c.w << "x" << c.h;
        }
    }
}

TEST_F(RenderTest, TextureCoordinatesStartAtTheTopLeftOfThePicture) {
    RefPtr<Texture> t = fourColours();
    DrawList list;
    addQuad(list, t.get(), Rect(0, 0, 720, 1280), kWhite);
    Screenshot shot;
    ASSERT_TRUE(shot.capture(list));
    EXPECT_EQ(shotAt(shot, 100, 1100), kRed);    // top left of the screen
    EXPECT_EQ(shotAt(shot, 600, 1100), kGreen);  // top right
    EXPECT_EQ(shotAt(shot, 100, 100), kBlue);
    EXPECT_EQ(shotAt(shot, 600, 100), kWhite);

    // The vertex colour tints the picture and its alpha fades it over what is below.
    DrawList tinted;
    addQuad(tinted, nullptr, Rect(0, 0, 720, 1280), kBlue);
    addQuad(tinted, t.get(), Rect(0, 0, 720, 1280), Color4B{255, 255, 255, 128});
    ASSERT_TRUE(shot.capture(tinted));
    Color4B c = shotAt(shot, 600, 100);  // half white over blue
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 255, 3);
}

TEST_F(RenderTest, AdditiveBlendAddsColours) {
    RefPtr<Texture> t(Texture::createWithImage(testimage::filled(2, 2, kWhite)));
    for (Texture* texture : {static_cast<Texture*>(nullptr), t.get()}) {
        DrawList list;
        addQuad(list, nullptr, Rect(0, 0, 720, 1280), kGreen);
        addQuad(list, texture, Rect(0, 0, 360, 1280), kRed, BlendMode::Additive);
        addQuad(list, texture, Rect(360, 0, 360, 1280), kRed);
        Screenshot shot;
        ASSERT_TRUE(shot.capture(list));
        EXPECT_EQ(shotAt(shot, 100, 1200), (Color4B{255, 255, 0, 255})) << (texture != nullptr);
        EXPECT_EQ(shotAt(shot, 600, 1200), kRed) << (texture != nullptr);
    }
}

TEST_F(RenderTest, RenderTargetsTakeTheWholeDesignSpace) {
    // A target of half the design size: the design space still maps onto all of it.
    RefPtr<Texture> target(Texture::createRenderTarget(360, 640));
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_TRUE(target->image().empty());
    EXPECT_EQ(Texture::createRenderTarget(0, 10), nullptr);

    DrawList list;
    addQuad(list, nullptr, Rect(0, 0, 720, 1280), kBlue);
    list.beginTarget(target.get());
    addQuad(list, nullptr, Rect(0, 0, 360, 1280), kRed);  // the left half, in design units
    list.endTarget();
    addQuad(list, target.get(), Rect(0, 640, 720, 640), kWhite);  // the target, squeezed on top
    Screenshot shot;
    uint64_t before = target->generation();
    ASSERT_TRUE(shot.capture(list));
    EXPECT_GT(target->generation(), before);
    EXPECT_EQ(shotAt(shot, 100, 1000), kRed);   // left of the upper half: the target's red
    EXPECT_EQ(shotAt(shot, 600, 1000), kBlue);  // its clear part shows what was below
    EXPECT_EQ(shotAt(shot, 100, 300), kBlue);   // below the target: untouched

    // Soft edges drawn into a target look as they would drawn directly: half white over blue.
    DrawList soft;
    addQuad(soft, nullptr, Rect(0, 0, 720, 1280), kBlue);
    soft.beginTarget(target.get());
    addQuad(soft, nullptr, Rect(0, 0, 720, 1280), Color4B{255, 255, 255, 128});
    soft.endTarget();
    addQuad(soft, target.get(), Rect(0, 0, 720, 1280), kWhite);
    ASSERT_TRUE(shot.capture(soft));
    Color4B c = shotAt(shot, 360, 640);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 128, 3);
    EXPECT_NEAR(c.b, 255, 3);

    // A list that samples a target inside itself or never closes it draws what it can.
    DrawList odd;
    odd.beginTarget(target.get());
    addQuad(odd, target.get(), Rect(0, 0, 720, 1280), kWhite);
    addQuad(odd, nullptr, Rect(0, 0, 720, 1280), kGreen);
    Screenshot other;
    ASSERT_TRUE(other.capture(odd));
    EXPECT_EQ(shotAt(other, 360, 640), kBlack);
}

TEST_F(RenderTest, DevicesForgetTexturesThatGo) {
    SurfaceDevice a(72, 128), b(72, 128);
    setCurrentRenderDevice(a.device.get());
    {
        RefPtr<Texture> t = fourColours();
        DrawList list;
        addQuad(list, t.get(), Rect(0, 0, 720, 1280), kWhite);
        a.device->draw(list);
        b.device->draw(list);
        EXPECT_EQ(a.device->uploadCount(), 1u);
        EXPECT_EQ(b.device->uploadCount(), 1u);
        EXPECT_EQ(a.device->uploadBytes(), 16u);
    }
    AutoreleasePool::instance().drain();
    // Gone: the current device and the other one both dropped their uploads.
    EXPECT_EQ(a.device->uploadCount(), 0u);
    EXPECT_EQ(b.device->uploadCount(), 0u);
    setCurrentRenderDevice(nullptr);
}

TEST_F(RenderTest, PixelsLetGoAfterUploadComeBackForTheNextDevice) {
    std::string dir = testenv::makeTempDir("reload");
    ASSERT_FALSE(testimage::writeFilledPng(dir, "g.png", 4, 4, kGreen).empty());
    RefPtr<Texture> t(Texture::createWithImage(testimage::filled(4, 4, kGreen)));
    t->setImageReloader(&decodeImageFile, dir + "/g.png");

    setReleaseImagesAfterUpload(true);
    DrawList list;
    addQuad(list, t.get(), Rect(0, 0, 720, 1280), kWhite);
    {
        Screenshot first;
        ASSERT_TRUE(first.capture(list));
        EXPECT_TRUE(t->image().empty());
        EXPECT_EQ(shotAt(first, 360, 640), kGreen);
    }
    Screenshot second;  // uploads afresh: the pixels are read from the file again
    ASSERT_TRUE(second.capture(list));
    EXPECT_EQ(shotAt(second, 360, 640), kGreen);
    setReleaseImagesAfterUpload(false);
}

// A window's renderer draws the same picture as the software one. Without a display of its own
// (CI has none) the test starts a virtual one.
TEST(WindowRender, AgreesWithTheSoftwareRenderer) {
    std::optional<testenv::VirtualDisplay> virtualX;
    if (!getenv("DISPLAY")) {
        virtualX.emplace(1000, 1000);
        if (virtualX->display().empty())
            GTEST_SKIP() << "no display, and no Xvfb to start one with";
        setenv("DISPLAY", virtualX->display().c_str(), 1);
    }
    // Mesa's software driver keeps a little until the process ends, and is unloaded before then
    // with the GL library: held loaded here, it is named in the leak report and so can be let off
    // there (tests/lsan.supp) like the rest of the driver stack.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 600, 800, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no renderer: " << SDL_GetError();
    }
    {
        SdlRenderDevice device(renderer);
        EXPECT_EQ(currentRenderDevice(), &device);
        RefPtr<Texture> target(Texture::createRenderTarget(720, 1280));
        DrawList list;
        addQuad(list, nullptr, Rect(0, 0, 720, 1280), kBlue);
        list.beginTarget(target.get());
        addQuad(list, nullptr, Rect(0, 0, 360, 1280), kRed);
        addQuad(list, nullptr, Rect(360, 640, 360, 640), Color4B{255, 255, 255, 128});
        list.endTarget();
        addQuad(list, target.get(), Rect(0, 0, 720, 1280), kWhite);
        device.draw(list);
        // 600 x 800: scale 0.625, borders of 75 pixels left and right.
        EXPECT_FLOAT_EQ(device.fit().scale, 0.625f);
        auto read = [&](int x, int y) {
            Color4B c;
            SDL_Rect r{x, y, 1, 1};
            SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, &c, 4);
            return c;
        };
        EXPECT_EQ(read(5, 400), kBlack);
        EXPECT_EQ(read(595, 400), kBlack);
        EXPECT_EQ(read(150, 400), kRed);
        EXPECT_EQ(read(450, 600), kBlue);
        Color4B soft = read(450, 200);
        EXPECT_NEAR(soft.r, 128, 3);
        EXPECT_NEAR(soft.b, 255, 3);
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(currentRenderDevice(), nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (virtualX) unsetenv("DISPLAY");
}
