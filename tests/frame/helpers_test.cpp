// GlobalFunc, the frame-animation builders, DLog's labelled lines and where an arrow key leads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "frame/DLog.h"
#include "frame/FrameAnim.h"
#include "frame/GlobalFunc.h"
#include "frame/NearestInDirection.h"
#include "support/FrameTest.h"

// A point counts if it is at most 45 degrees off the arrow, and the nearest of these wins. With
// the arrow to the right, (100, 100) is exactly on the edge and counts, while (100, 101) is just
// beyond it. The result is an index into the points with the start included, so the first
// candidate is 1.
TEST(NearestInDirection, TheNearestWithinFortyFiveDegreesOrNone) {
    using engine::Vec2;
    const Vec2 right{1, 0};
    struct Case {
        const char* what;
        std::vector<Vec2> points;  // the first is where the arrow starts
        Vec2 direction;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"straight ahead", {{0, 0}, {100, 0}}, right, 1},
        {"the nearer of two", {{0, 0}, {200, 0}, {90, 10}}, right, 2},
        {"on the cone's edge", {{0, 0}, {100, 100}}, right, 1},
        {"just outside it", {{0, 0}, {100, 101}}, right, std::nullopt},
        {"behind", {{0, 0}, {-50, 0}}, right, std::nullopt},
        {"a tie goes to the earlier", {{0, 0}, {100, 30}, {100, -30}}, right, 1},
        {"the same place is no step", {{5, 5}, {5, 5}, {300, 5}}, right, 2},
        {"up is y growing", {{0, 0}, {0, -80}, {10, 80}}, Vec2(0, 1), 2},
        {"alone", {{0, 0}}, right, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestInDirection(c.points, 0, c.direction), c.expected) << c.what;
    // Index 3 in a list of one point must give no result rather than a read past the end.
    EXPECT_EQ(nearestInDirection({{0, 0}}, 3, right), std::nullopt) << "a start out of range";
    EXPECT_EQ(arrowDirection(engine::KeyCode::Left), Vec2(-1, 0));
    EXPECT_EQ(arrowDirection(engine::KeyCode::Down), Vec2(0, -1));
    EXPECT_EQ(arrowDirection(engine::KeyCode::Enter), std::nullopt);
}

TEST(GlobalFunc, Int2String) {
    // INT_MIN is the case to watch: its magnitude does not fit an int, so turning the sign first
    // would overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {-12, "-12"}, {50, "50"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(GlobalFunc::int2string(n), text);
}

TEST(GlobalFunc, GetRandStaysInItsBoundsAndSpreadsEvenly) {
    // A fixed seed makes the counts the same from run to run, so the tolerance below cannot fail
    // by chance.
    srand48(20261223);
    struct Case {
        int min, max, draws;
    };
    // The number of draws leaves enough for each value: 101000 over 101 values is 1000 each, and
    // 15 percent allows 850 to 1150.
    const Case cases[] = {
        {9, 10, 20000}, {0, 100, 101000}, {5, 8, 20000}, {3, 3, 100}, {-3, -1, 30000}};
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < c.draws; ++i) ++seen[GlobalFunc::getRand(c.min, c.max)];
        // The map is sorted, so its ends are the smallest and largest values drawn; its size then
        // shows that none between them is missing.
        EXPECT_EQ(seen.begin()->first, c.min) << c.min << ".." << c.max;
        EXPECT_EQ(seen.rbegin()->first, c.max) << c.min << ".." << c.max;
        int values = c.max - c.min + 1;
        EXPECT_EQ(int(seen.size()), values);
        double expected = double(c.draws) / values;
        for (const auto& [v, n] : seen)
            EXPECT_NEAR(n, expected, expected * 0.15)
                << "value " << v << " of " << c.min << ".." << c.max;
    }
}

// Sets the 48-bit generator so that its next draw is `draw` (the top 31 bits of the next state).
void nextDrawWillBe(uint32_t draw) {
    // The generator steps by next = a * state + c modulo 2^48. The state that leads to a wanted
    // result is found by running that step backwards.
    const uint64_t mask = (uint64_t(1) << 48) - 1, a = 0x5DEECE66DULL, c = 0xB;
    uint64_t inverse = 1;  // a is odd, so it has an inverse modulo 2^48 (Newton's iteration)
    // Each round doubles the number of correct low bits, from 1 to 2, 4 and on to 64, so six are
    // enough for 48.
    for (int i = 0; i < 6; ++i) inverse = (inverse * (2 - a * inverse)) & mask;
    // lrand48 drops the low 17 bits, so their value does not change its result; here they are
    // ones.
    uint64_t next = (uint64_t(draw) << 17) | 0x1FFFF;
    // Unsigned wrap-around does no harm, as 2^64 is a multiple of 2^48 and the mask keeps what
    // counts.
    uint64_t state = ((next - c) * inverse) & mask;
    // seed48 takes the state in 16-bit pieces, lowest first, and puts back the standard a and c.
    unsigned short seed[3] = {static_cast<unsigned short>(state),
                              static_cast<unsigned short>(state >> 16),
                              static_cast<unsigned short>(state >> 32)};
    seed48(seed);
}

TEST(GlobalFunc, GetRandCapsTheDrawThatRoundsUpToOne) {
    // The largest draws become 1.0 in single precision, which would give max + 1.
    struct Case {
        uint32_t draw;
        int min, max, expected;
    };
    // A float has 24 significant bits. 0x7FFFFFC0 is 2^31 - 64, halfway between two floats, and
    // rounds up to 2^31, which makes it 1.0. 0x40000000 is exactly one half and gives the upper of
    // two values; 0x3FFFFFBF rounds to just below a half and gives the lower.
    const Case cases[] = {
        {0x7FFFFFFF, 9, 10, 10}, {0x7FFFFFC0, 0, 100, 100}, {0, 9, 10, 9},
        {0x40000000, 0, 1, 1},   {0x3FFFFFBF, 0, 1, 0},
    };
    for (const Case& c : cases) {
        nextDrawWillBe(c.draw);
        // Uses up the prepared draw, so the generator is set again for getRand.
        EXPECT_EQ(lrand48(), long(c.draw)) << "the generator was not set as meant";
        nextDrawWillBe(c.draw);
        EXPECT_EQ(GlobalFunc::getRand(c.min, c.max), c.expected) << std::hex << c.draw;
    }
}

TEST(GlobalFunc, GetRandFollowsTheSeed) {
    srand48(42);
    std::vector<int> a, b;
    for (int i = 0; i < 50; ++i) a.push_back(GlobalFunc::getRand(0, 1000));
    srand48(42);
    for (int i = 0; i < 50; ++i) b.push_back(GlobalFunc::getRand(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(DLog, LinesAndTheLabelledLimit) {
    engine::setLogToStderr(false);
    // Lines logged earlier would shift the indices checked below.
    engine::clearRecentLogLines();
    DLog::d("index", 2);
    DLog::d("a", "b");
    DLog::d("触摸");
    std::string longLabel;
    for (int i = 0; i < 70; ++i) longLabel += "糖";  // 210 bytes, three to a character
    DLog::d(longLabel, 7);
    auto lines = engine::recentLogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Log==>index = 2");
    EXPECT_EQ(lines[1], "Log==>ab");
    EXPECT_EQ(lines[2], "Log==>触摸");
    const std::string& cut = lines[3];
    EXPECT_LE(cut.size(), 127u);
    EXPECT_EQ(cut.compare(0, 6, "Log==>"), 0);
    // The limit of 127 leaves 121 bytes after the prefix, so at most 40 characters or 120 bytes of
    // the label fit.
    EXPECT_EQ((cut.size() - 6) % 3, 0u) << "cut inside a character";
    EXPECT_EQ(engine::utf8Truncate(cut, cut.size()), cut);
}

class FrameAnimTest : public frametest::FrameTest {};

TEST_F(FrameAnimTest, BadArgumentsGiveNull) {
    EXPECT_EQ(
        createFrameAnimForever("effects/light2.plist", "effects/light2.png", "light2", 0, 0, 0.2f),
        nullptr);
    EXPECT_EQ(createFrameAnimForever(nullptr, "effects/light2.png", "light2", 0, 10, 0.2f),
              nullptr);
    EXPECT_EQ(createFrameAnimForever("effects/light2.plist", nullptr, "light2", 0, 10, 0.2f),
              nullptr);
    EXPECT_EQ(
        createFrameAnimForever("effects/light2.plist", "effects/light2.png", nullptr, 0, 10, 0.2f),
        nullptr);
    // The null at the end is allowed, as a later test shows; what is refused is the count of 0
    // here and the missing name in the next call.
    EXPECT_EQ(createFrameAnimOnce("effects/bomb.plist", "effects/bomb.png", "bomb%d.png", 0, 0,
                                  0.1f, nullptr),
              nullptr);
    EXPECT_EQ(createFrameAnimOnce("effects/bomb.plist", "effects/bomb.png", nullptr, 0, 11, 0.1f,
                                  nullptr),
              nullptr);
}

TEST_F(FrameAnimTest, ForeverLoopsThroughItsFrames) {
    // The frame names are the prefix, a number and .png, here light20 to light29. At 60 ticks a
    // second a frame lasts 12 ticks and the whole run 120.
    engine::Scene* scene = runScene();
    engine::Sprite* s =
        createFrameAnimForever("effects/light2.plist", "effects/light2.png", "light2", 0, 10, 0.2f);
    ASSERT_NE(s, nullptr);
    auto& cache = engine::SpriteFrameCache::getInstance();
    // Before its first step the sprite shows the last frame of the run.
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("light29.png"));
    scene->addChild(s);
    tick();
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("light20.png"));
    tick(12);  // 0.2 s a frame
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("light21.png"));
    tick(120);  // a whole two-second cycle later, the same frame again
    EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("light21.png"));
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
}

TEST_F(FrameAnimTest, ForeverWithOneFrameShowsIt) {
    engine::Scene* scene = runScene();
    engine::Sprite* s =
        createFrameAnimForever("effects/light2.plist", "effects/light2.png", "light2", 3, 1, 0.2f);
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    tick(100);
    EXPECT_EQ(s->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("light23.png"));
}

TEST_F(FrameAnimTest, OnceThenAnActionThatRemovesTheSprite) {
    engine::Scene* scene = runScene();
    bool after = false;
    engine::Sprite* s = createFrameAnimOnce(
        "effects/bomb.plist", "effects/bomb.png", "bomb%d.png", 0, 11, 0.1f,
        engine::Sequence::create(
            {engine::CallFunc::create([&] { after = true; }), engine::RemoveSelf::create()}));
    ASSERT_NE(s, nullptr);
    // Unlike the looping kind, this sprite shows its first frame before it has taken a step.
    EXPECT_EQ(s->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("bomb0.png"));
    scene->addChild(s);
    tick(65);
    EXPECT_FALSE(after);
    EXPECT_EQ(s->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("bomb10.png"));
    tick(1);  // 11 frames of 0.1 s end on tick 66
    EXPECT_TRUE(after);
    // The sprite has removed itself, so s must not be used from here on.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(FrameAnimTest, OnceWithoutFollowUpStaysOnItsLastFrame) {
    engine::Scene* scene = runScene();
    engine::Sprite* s = createFrameAnimOnce("effects/bomb.plist", "effects/bomb.png", "bomb%d.png",
                                            0, 11, 0.1f, nullptr);
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    // Far past the 66 ticks of the run.
    tick(200);
    EXPECT_EQ(s->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("bomb10.png"));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(FrameAnimTest, MissingFramesShowNothingAndTheFollowUpStillComes) {
    engine::Scene* scene = runScene();
    bool after = false;
    engine::Sprite* once =
        createFrameAnimOnce("effects/nothing.plist", "effects/nothing.png", "x%d.png", 0, 5, 0.1f,
                            engine::CallFunc::create([&] { after = true; }));
    engine::Sprite* forever =
        createFrameAnimForever("effects/bomb.plist", "effects/bomb.png", "nosuch", 0, 4, 0.1f);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(forever, nullptr);
    scene->addChild(once);
    scene->addChild(forever);
    // Five frames of 0.1 s take 30 ticks even when none was found, so the follow-up keeps its
    // time. The two sprites miss their frames in different ways: one names a sheet that does not
    // exist, the other a sheet without such frames.
    tick(29);
    EXPECT_FALSE(after);
    tick(1);
    EXPECT_TRUE(after);
    EXPECT_EQ(once->getTexture(), nullptr);
    EXPECT_EQ(forever->getTexture(), nullptr);
    engine::DrawList list;
    director().drawScene(list);
    EXPECT_EQ(list.triangleCount(), 0u);
}
