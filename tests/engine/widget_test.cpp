/*
 * Tests labels, progress bars, grid nodes and the ripple action by the geometry they produce and,
 * in some tests, by the pixels that come out. A test builds a node, mostly from pictures the
 * fixture writes into a temporary asset folder, turns it into a draw list with one visit, and
 * reads vertices and commands from that list. Where the result on screen matters, the list is
 * captured into a screenshot and sampled in design coordinates. The ripple is stepped by hand, and
 * its vertices are compared with a formula.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/action/LiquidRipple.h"
#include "engine/action/RepeatForever.h"
#include "engine/app/Runtime.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};

void writePicture(const fs::path& p, int w, int h, Color4B c) {
    fs::create_directories(p.parent_path());
    testimage::writeFilledPng(p.parent_path().string(), p.filename().string(), w, h, c);
}

// World y grows upwards and picture rows grow downwards, so y is taken from the design height:
// with a height of 1280, world y 1260 is read from row 20.
Color4B shotAt(const Screenshot& shot, float x, float y) {
    return testimage::pixelAt(shot.image(), int(x), int(kDesignHeight - y));
}

// The draw list of a node standing in the world by itself.
DrawList drawn(Node* node) {
    DrawList list;
    node->visit(list, Affine::identity(), 255);
    return list;
}

// The corners of the k-th quad of a list: bottom-left, bottom-right, top-left, top-right.
const Vertex* quadVerts(const DrawList& list, std::size_t k) {
    // Points into the list's own vertices, so the list must outlive the result. Callers keep it in
    // a variable and check the vertex count before they read.
    return &list.vertices()[k * 4];
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The reset comes before the asset root is set, so that the root is given to the runtime
        // the test will use.
        Runtime::get().resetForTest();
        root_ = testenv::makeTempDir("widget");
        FileUtils::getInstance().setAssetRoot(root_.string());
        // A digit strip as the game ships it: ten cells of 25 x 35.
        writePicture(root_ / "images/game/image_num_250x35.png", 250, 35, {255, 255, 255, 255});
        writePicture(root_ / "images/game/img_timebar.png", 400, 20, {255, 0, 0, 255});
    }
    // Runs after the test body, when its local RefPtrs are gone, and lets go of what the pool
    // still holds.
    void TearDown() override { AutoreleasePool::instance().drain(); }
    fs::path root_;
};

}  // namespace

// Compares the quad of a character with the cell of its digit. The 7 is at k = 2: its quad runs
// from x 50 to 75 and its texture from u 0.7 to 0.8.
TEST_F(WidgetTest, LabelAtlasLaysOneCellPerCharacter) {
    RefPtr<LabelAtlas> label(
        LabelAtlas::create("3071", "images/game/image_num_250x35.png", 25, 35, '0'));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(100, 35));
    EXPECT_EQ(label->getString(), "3071");

    DrawList list = drawn(label.get());
    ASSERT_EQ(list.vertices().size(), 16u);
    const char digits[] = "3071";
    for (std::size_t k = 0; k < 4; ++k) {
        const Vertex* q = quadVerts(list, k);
        float u0 = float(digits[k] - '0') * 0.1f;
        EXPECT_FLOAT_EQ(q[0].pos.x, 25.0f * float(k)) << k;
        EXPECT_FLOAT_EQ(q[3].pos.x, 25.0f * float(k + 1)) << k;
        EXPECT_FLOAT_EQ(q[3].pos.y, 35.0f) << k;
        EXPECT_NEAR(q[0].uv.x, u0, 1e-6) << k;
        EXPECT_NEAR(q[3].uv.x, u0 + 0.1f, 1e-6) << k;
        EXPECT_FLOAT_EQ(q[0].uv.y, 1.0f) << k;  // the bottom of the cell
        EXPECT_FLOAT_EQ(q[3].uv.y, 0.0f) << k;
    }
}

// A character takes up a cell of width whether or not the strip has a picture for it; only the
// quad is left out. "-12" is 3 x 25 = 75 wide but has two quads.
TEST_F(WidgetTest, LabelAtlasSkipsCharactersItHasNoCellFor) {
    // ':' comes right after '9' and would be an eleventh cell. The stray byte 0xFF is not valid
    // UTF-8 and still counts as one character. The literals are split because a hex escape would
    // otherwise take the following digit as part of itself.
    const struct {
        const char* text;
        std::size_t quads;
        float width;
    } cases[] = {
        {"", 0, 0},
        {"-12", 2, 75},
        {"1 2", 2, 75},
        {"9:", 1, 50},
        {"\xE8\xA7\xA6"
         "5",
         1, 50},  // one Chinese character is one cell
        {"\xFF"
         "0",
         1, 50},
    };
    RefPtr<LabelAtlas> label(
        LabelAtlas::create("0", "images/game/image_num_250x35.png", 25, 35, '0'));
    ASSERT_TRUE(label);
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(drawn(label.get()).vertices().size(), c.quads * 4) << c.text;
        EXPECT_EQ(label->getContentSize(), Size(c.width, 35)) << c.text;
    }
}

TEST_F(WidgetTest, LabelAtlasNeedsItsPictureAndCellsThatFit) {
    EXPECT_EQ(LabelAtlas::create("1", "images/game/none.png", 25, 35, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "images/game/image_num_250x35.png", 0, 35, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "images/game/image_num_250x35.png", 25, 36, '0'), nullptr);
}

// The percentage is clamped to 0..100 and cuts both the quad and its texture coordinates, so the
// bar is cropped, not squeezed. At 12.5 the quad runs from -200 to -150 and u from 0 to 0.125.
TEST_F(WidgetTest, ProgressBarKeepsItsLeftEndAndShrinksTowardsIt) {
    RefPtr<ProgressTimer> bar(ProgressTimer::create(Sprite::create("images/game/img_timebar.png")));
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::Bar);
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0));
    EXPECT_EQ(bar->getContentSize(), Size(400, 20));

    const struct {
        float set, expect;
    } percentages[] = {{100, 100}, {50, 50}, {12.5f, 12.5f}, {150, 100}, {-5, 0}, {NAN, 0}};
    for (const auto& p : percentages) {
        bar->setPercentage(p.set);
        EXPECT_FLOAT_EQ(bar->getPercentage(), p.expect) << p.set;
        DrawList list = drawn(bar.get());
        // An empty bar adds no triangles, so there is no quad to read below.
        if (p.expect == 0) {
            EXPECT_EQ(list.triangleCount(), 0u) << p.set;
            continue;
        }
        ASSERT_EQ(list.vertices().size(), 4u) << p.set;
        const Vertex* q = quadVerts(list, 0);
        float right = 400 * p.expect / 100;
        // The anchor is the middle, so the content runs from -200 in the world.
        EXPECT_FLOAT_EQ(q[0].pos.x, -200) << p.set;
        EXPECT_FLOAT_EQ(q[1].pos.x, -200 + right) << p.set;
        EXPECT_FLOAT_EQ(q[0].pos.y, -10) << p.set;
        EXPECT_FLOAT_EQ(q[2].pos.y, 10) << p.set;
        EXPECT_FLOAT_EQ(q[0].uv.x, 0) << p.set;
        EXPECT_FLOAT_EQ(q[1].uv.x, p.expect / 100) << p.set;
        EXPECT_FLOAT_EQ(q[0].uv.y, 1) << p.set;
        EXPECT_FLOAT_EQ(q[2].uv.y, 0) << p.set;
    }

    // Kept at the other end or the middle, and vertically.
    bar->setPercentage(50);
    bar->setMidpoint(Vec2(1, 0));
    EXPECT_EQ(bar->visibleRect(), Rect(200, 0, 200, 20));
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->visibleRect(), Rect(100, 0, 200, 20));
    bar->setBarChangeRate(Vec2(0, 1));
    EXPECT_EQ(bar->visibleRect(), Rect(0, 5, 400, 10));
}

// The centre is at x 360, so the whole bar would cover 160 to 560 and its half ends at 360. The
// samples stay 5 or 10 units clear of these edges, so rounding cannot decide the result.
TEST_F(WidgetTest, ProgressBarAtHalfShowsTheLeftHalfOnScreen) {
    RefPtr<ProgressTimer> bar(ProgressTimer::create(Sprite::create("images/game/img_timebar.png")));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0));
    bar->setPosition(Vec2(360, 1260));
    bar->setPercentage(50);
    DrawList list = drawn(bar.get());
    Screenshot shot;
    ASSERT_TRUE(shot.capture(list));
    EXPECT_EQ(shotAt(shot, 170, 1260), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shotAt(shot, 355, 1260), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shotAt(shot, 365, 1260), kBlack);
    EXPECT_EQ(shotAt(shot, 550, 1260), kBlack);
}

TEST_F(WidgetTest, ProgressBarCutsARotatedSheetFrameAlongThePicture) {
    writePicture(root_ / "sheet.png", 64, 64, {255, 255, 255, 255});
    // The frame's size is given upright, 40 x 10, although with the rotated flag it takes up 10 x
    // 40 of the sheet.
    std::string plist =
        "<plist><dict><key>frames</key><dict><key>bar.png</key><dict>"
        "<key>frame</key><string>{{0,0},{40,10}}</string><key>rotated</key><true/>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{40,10}</string>"
        "</dict></dict></dict></plist>";
    FILE* f = std::fopen((root_ / "sheet.plist").c_str(), "w");
    std::fputs(plist.c_str(), f);
    std::fclose(f);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist", "sheet.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("bar.png");
    ASSERT_NE(sprite, nullptr);
    RefPtr<ProgressTimer> bar(ProgressTimer::create(sprite));
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(50);
    DrawList list = drawn(bar.get());
    ASSERT_EQ(list.vertices().size(), 4u);
    const Vertex* q = quadVerts(list, 0);
    // Upright 40 x 10, stored 10 wide and 40 high: the left half of the picture is the upper
    // half of the stored cell.
    EXPECT_EQ(q[1].pos, Vec2(20, 0));
    // Moving right in the picture moves down the sheet, by 20 of 64 pixels for half the bar.
    // Moving up in the picture moves right in the sheet, by the 10 pixels of its height.
    EXPECT_NEAR(q[0].uv.x, 0, 1e-6);
    EXPECT_NEAR(q[0].uv.y, 0, 1e-6);
    EXPECT_NEAR(q[1].uv.x, 0, 1e-6);
    EXPECT_NEAR(q[1].uv.y, 20.0f / 64, 1e-6);
    EXPECT_NEAR(q[3].uv.x, 10.0f / 64, 1e-6);
    EXPECT_NEAR(q[3].uv.y, 20.0f / 64, 1e-6);
}

TEST_F(WidgetTest, LabelDrawsItsTextAndRedrawsOnSetString) {
    RefPtr<Label> label(Label::createWithSystemFont("触摸屏幕返回主菜单", "Arial", 40));
    ASSERT_TRUE(label);
    Size nine = label->getContentSize();
    EXPECT_GT(nine.width, 9 * 20);
    EXPECT_GE(nine.height, 40);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Held, so the new text's picture cannot take the old one's address once that is let go.
    RefPtr<Texture> before = label->getTexture();
    DrawList list = drawn(label.get());
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, before.get());

    label->setString("触摸");
    EXPECT_LT(label->getContentSize().width, nine.width / 2);
    EXPECT_NE(label->getTexture(), before.get());

    label->setTextColor(Color4B{255, 0, 0, 128});
    list = drawn(label.get());
    EXPECT_EQ(list.vertices()[0].color, (Color4B{255, 0, 0, 128}));

    label->setString("");
    // Without text neither width nor height is left, unlike the atlas label, which keeps its cell
    // height.
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(drawn(label.get()).triangleCount(), 0u);
}

TEST_F(WidgetTest, LabelTextIsAsSharpAsTheScreen) {
    RefPtr<Label> plain(Label::createWithSystemFont("Score 123", "Sans", 30));
    ASSERT_TRUE(plain);
    Size designSize = plain->getContentSize();
    EXPECT_EQ(plain->getTexture()->getContentSize(), designSize);

    // A window twice the design size: twice the pixels, the same size in the design.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1440, 2560, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // Lives in a block of its own so that it is destroyed before the renderer it was given.
        SdlRenderDevice device(renderer);
        drawn(plain.get());  // noticed at the next draw
        // The output is 1440 wide for a design of 720, so the scale is 2. Text set twice as large
        // need not measure exactly twice as wide, hence the tolerances.
        EXPECT_NEAR(plain->getTexture()->pixelsWide(), 2 * designSize.width, 4);
        EXPECT_NEAR(plain->getContentSize().width, designSize.width, 2);
        EXPECT_NEAR(plain->getContentSize().height, designSize.height, 2);
        RefPtr<NodeGrid> grid(NodeGrid::create());
        grid->addChild(Sprite::create("images/game/img_timebar.png"));
        grid->setGridSize(2, 2);
        drawn(grid.get());
        EXPECT_EQ(grid->getTarget()->pixelsWide(), 1440);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

namespace {

// A grid node with a red child quad, as the skill bar holds its buttons.
struct GridFixture {
    RefPtr<NodeGrid> grid;
    // A plain pointer, valid as long as the grid keeps the child.
    Sprite* child = nullptr;
    explicit GridFixture(Vec2 childPos) {
        grid = NodeGrid::create();
        child = Sprite::create("images/game/img_timebar.png");
        child->setPosition(childPos);
        grid->addChild(child);
    }
};

}  // namespace

// With a grid the node draws in two steps: the children go into an off-screen target, then a mesh
// shows that target's picture. The order matters, because the mesh reads what the commands before
// it have filled.
TEST_F(WidgetTest, NodeGridDrawsItsChildrenIntoATargetThenThroughTheMesh) {
    GridFixture f(Vec2(300, 100));
    f.grid->setPosition(Vec2(20, 50));  // the children move with it, as the bar slides up
    // Without a grid: the children draw directly.
    EXPECT_EQ(drawn(f.grid.get()).commands().size(), 1u);

    f.grid->setGridSize(10, 10);
    DrawList list = drawn(f.grid.get());
    const auto& cmds = list.commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::BeginTarget);
    EXPECT_EQ(cmds[1].texture, f.child->getTexture());
    EXPECT_EQ(cmds[2].kind, DrawCommand::Kind::EndTarget);
    EXPECT_EQ(cmds[3].texture, f.grid->getTarget());
    // Two triangles of three indices for each of the 100 cells, 600 in all.
    EXPECT_EQ(cmds[3].indexCount, 10u * 10u * 6u);
    ASSERT_NE(f.grid->getTarget(), nullptr);
    EXPECT_TRUE(f.grid->getTarget()->isRenderTarget());

    // On the picture, the child shows where it stands: centre (320, 150), 400 x 20.
    Screenshot shot;
    ASSERT_TRUE(shot.capture(list));
    EXPECT_EQ(shotAt(shot, 320, 150), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shotAt(shot, 125, 150), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shotAt(shot, 320, 170), kBlack);
    EXPECT_EQ(shotAt(shot, 320, 600), kBlack);

    // Hit tests see the child where it stands: the grid changes no transform.
    EXPECT_EQ(f.child->convertToWorldSpace(Vec2(200, 10)), Vec2(320, 150));
}

TEST_F(WidgetTest, LiquidRippleSwaysEveryVertexAndLoopsForever) {
    GridFixture f(Vec2(360, 100));
    // 5 s a cycle, a 10 x 10 grid, 3 waves, amplitude 3: the skill bar's ripple.
    LiquidRipple* ripple = LiquidRipple::create(5.0f, Size(10, 10), 3, 3.0f);
    ASSERT_NE(ripple, nullptr);
    RefPtr<RepeatForever> forever(RepeatForever::create(ripple));
    forever->startWithTarget(f.grid.get());
    forever->step();
    ASSERT_TRUE(f.grid->hasGrid());
    EXPECT_EQ(f.grid->getGridColumns(), 10);
    EXPECT_EQ(f.grid->getGridRows(), 10);

    // Both axes share a phase that makes three full turns in 300 ticks, and a vertex's rest
    // coordinate shifts it. At tick 75 the phase is 1.5 pi with a sine of -1, so the vertex
    // resting at (0, 0) is at (-3, -3).
    auto expected = [](Vec2 rest, int tick) {
        float phase = 2 * 3.14159265f * 3 * float(tick) / 300.0f;
        return Vec2(rest.x + 3 * std::sin(phase + rest.x * 0.01f),
                    rest.y + 3 * std::sin(phase + rest.y * 0.01f));
    };
    // Must rise, since the loop below only steps forwards. 299, 300 and 301 lie around the change
    // from one cycle to the next.
    const int checkTicks[] = {1, 75, 150, 299, 300, 301, 600, 777};
    int tick = 1;
    for (int target : checkTicks) {
        for (; tick < target; ++tick) forever->step();
        // Tick 300 stays 300, 301 becomes 1 and 777 becomes 177. A plain remainder would turn the
        // last tick of a cycle into 0.
        int inCycle = (target - 1) % 300 + 1;  // ticks 1..300 of the running cycle
        for (auto [i, j] : {std::pair{0, 0}, {3, 7}, {10, 10}, {5, 0}}) {
            Vec2 rest = f.grid->getRestVertex(i, j);
            Vec2 got = f.grid->getVertex(i, j);
            Vec2 want = expected(rest, inCycle);
            EXPECT_NEAR(got.x, want.x, 1e-3) << "tick " << target << " vertex " << i << "," << j;
            EXPECT_NEAR(got.y, want.y, 1e-3) << "tick " << target << " vertex " << i << "," << j;
            EXPECT_LE(std::abs(got.x - rest.x), 3.0f + 1e-4);
        }
    }
    // The rest places must not drift with the movement.
    EXPECT_EQ(f.grid->getRestVertex(10, 10), Vec2(720, 1280));
    EXPECT_EQ(f.grid->getRestVertex(1, 1), Vec2(72, 128));
    EXPECT_FALSE(forever->isDone());

    // The rippled picture still shows the child about where it stands.
    Screenshot shot;
    ASSERT_TRUE(shot.capture(drawn(f.grid.get())));
    EXPECT_EQ(shotAt(shot, 360, 100), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shotAt(shot, 360, 130), kBlack);
    // No seam between the cells: every pixel across the child is drawn.
    for (int x = 170; x <= 550; ++x)
        ASSERT_EQ(shotAt(shot, float(x), 100), (Color4B{255, 0, 0, 255})) << "x " << x;
    forever->stop();
}

// A ripple needs a node with a grid to act on. On another target starting, stepping and stopping
// must pass quietly, and this part of the test holds if nothing crashes.
TEST_F(WidgetTest, LiquidRippleOnAPlainNodeDoesNothing) {
    RefPtr<Node> plain(Node::create());
    LiquidRipple* ripple = LiquidRipple::create(1.0f, Size(4, 4), 1, 2.0f);
    ripple->startWithTarget(plain.get());
    ripple->step();
    EXPECT_EQ(LiquidRipple::create(1.0f, Size(0, 4), 1, 2.0f), nullptr);
    ripple->stop();
}
