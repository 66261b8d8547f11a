// The result of a won level: its numbers, its stars settling one after another, and where its
// buttons lead.
#include <algorithm>
#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/render/Texture.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"

#include "gameplay/CandyManager.h"
#include "screens/GameFlow.h"
#include "screens/LayerGameOver.h"
#include "screens/ScreenHarness.h"

using engine::Vec2;

namespace {

// The points ButtonsLeadOnSilently taps: one row at height 390, the buttons 200 apart. A tap goes
// to a place, not to a button object, so moving the buttons in the layout means changing these
// too.
constexpr Vec2 kMenu{160, 390};
constexpr Vec2 kRestart{360, 390};
constexpr Vec2 kContinue{560, 390};

class ResultTest : public ScreenHarness {
protected:
    // The overlay as the flow opens it, over a plain running scene.
    LayerGameOver* openResult(unsigned level) {
        // Mode and level are set before the overlay opens, so that it is built for the level whose
        // saved values the test wrote.
        GameManager::getInstance()->setiGameMode(1);
        GameManager::getInstance()->setiPassIndex(level);
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        SceneManager::getInstance()->changeLayer(en_GameOverLayer, scene, GameFlow::kBoardZ,
                                                 GameFlow::kBoardTag);
        // The scene owns the overlay and the pointer is a bare one; it is null when no overlay was
        // found, which the callers assert against.
        return findFirst<LayerGameOver>(scene);
    }
    // The stars earned (or, with `empty`, the places of those not earned), left to right.
    static std::vector<engine::Sprite*> stars(LayerGameOver* result, bool empty = false) {
        // Earned and unearned stars use the same picture, so the tag tells them apart: with
        // `empty` false a sprite passes if its tag is not kTagEmptyStar, with `empty` true if it
        // is. Sprites without a texture are skipped before the name is read.
        std::vector<engine::Sprite*> out;
        for (engine::Sprite* s : findAll<engine::Sprite>(result))
            if (s->getTexture() && s->getTexture()->name() == "images/game/paopao2.png" &&
                (s->getTag() == LayerGameOver::kTagEmptyStar) == empty)
                out.push_back(s);
        // Sorting by x makes index 0 the left star whatever the order in the scene tree; the tests
        // compare by index.
        std::sort(out.begin(), out.end(),
                  [](auto* a, auto* b) { return a->getPosition().x < b->getPosition().x; });
        return out;
    }
};

TEST_F(ResultTest, ShowsTheScoreAndTheLevelsBest) {
    struct Case {
        const char* name;
        int best;  // -1: none saved
        std::vector<std::string> numbers;
    } cases[] = {
        {"a best saved", 9000, {"6850", "9000"}},
        {"no best saved yet", -1, {"6850", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture is set up and torn down around each. The
        // second case depends on it: with the first one's 9000 still stored, the best would not
        // read 0.
        SetUp();
        // For -1 the key stays unwritten, which tests the fallback to 0 and not a stored zero.
        if (c.best >= 0) store().setIntegerForKey(SavedKeys::passScore(8), c.best);
        CandyManager::getInstance()->setiScoreTotal(6850);
        LayerGameOver* result = openResult(8);
        ASSERT_NE(result, nullptr);
        // The whole list is compared, so the order counts (score first, then best) and an extra
        // number label fails too.
        std::vector<std::string> numbers;
        for (engine::LabelAtlas* l : findAll<engine::LabelAtlas>(result))
            numbers.push_back(l->getString());
        EXPECT_EQ(numbers, c.numbers);
        TearDown();
    }
}

TEST_F(ResultTest, StarsShowAtOnceLargeAndSettleAtSevenTenAndThirteenTenthsOfASecond) {
    store().setIntegerForKey(SavedKeys::levelStar(2), 3);
    LayerGameOver* result = openResult(2);
    ASSERT_NE(result, nullptr);
    std::vector<engine::Sprite*> shown = stars(result);
    ASSERT_EQ(shown.size(), 3u);
    const int settleTick[] = {42, 60, 78};  // 0.7 s, 1.0 s, 1.3 s at 60 ticks a second
    for (engine::Sprite* s : shown) EXPECT_FLOAT_EQ(s->getScale(), 1.5f);
    // -1 stands for not settled yet, so a star that does not reach its size within the 90 ticks
    // fails with -1.
    std::vector<int> settled(3, -1);
    for (int t = 1; t <= 90; ++t) {
        tick();
        // The first tick at exactly 1.0 is kept. The left star should be recorded at tick 42, and
        // later ticks leave that entry alone because it is no longer negative.
        for (int i = 0; i < 3; ++i)
            if (settled[i] < 0 && shown[i]->getScale() == 1.0f) settled[i] = t;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(settled[i], settleTick[i]) << "star " << i;
    // The outer stars end tilted by the same angle in opposite directions, the middle one upright.
    EXPECT_FLOAT_EQ(shown[0]->getRotation(), -14);
    EXPECT_FLOAT_EQ(shown[1]->getRotation(), 0);
    EXPECT_FLOAT_EQ(shown[2]->getRotation(), 14);
}

TEST_F(ResultTest, TheStarCountChoosesWhichStarsShow) {
    // The places of the stars not earned show empty, dimmed and at their size from the start.
    struct Case {
        int saved;  // -1: none
        // Offsets from the middle of the row at (360, 1040), left to right. The middle star sits
        // 18 higher, so {0, 18} is the point (360, 1058). In each case the two lists together
        // cover the three places.
        std::vector<Vec2> offsets;
        std::vector<Vec2> empty;
    } cases[] = {
        {-1, {}, {{-170, 0}, {0, 18}, {170, 0}}},
        {1, {{-170, 0}}, {{0, 18}, {170, 0}}},
        {2, {{-170, 0}, {0, 18}}, {{170, 0}}},
        {3, {{-170, 0}, {0, 18}, {170, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SetUp();
        if (c.saved >= 0) store().setIntegerForKey(SavedKeys::levelStar(0), c.saved);
        LayerGameOver* result = openResult(0);
        ASSERT_NE(result, nullptr);
        std::vector<Vec2> offsets, empty;
        for (engine::Sprite* s : stars(result))
            offsets.push_back(s->getPosition() - Vec2(360, 1040));
        for (engine::Sprite* s : stars(result, true)) {
            empty.push_back(s->getPosition() - Vec2(360, 1040));
            // The exact dimming is left open; anything below full opacity passes.
            EXPECT_LT(s->getOpacity(), 255);
            EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(empty, c.empty);
        TearDown();
    }
}

TEST_F(ResultTest, ButtonsLeadOnSilently) {
    struct Case {
        const char* name;
        Vec2 button;
        unsigned level;
        unsigned scene;
        // The level index expected right after the tap. Continue adds one even after index 44,
        // giving 45, and leads to the level selection there instead of a game.
        unsigned indexAfter;
    } cases[] = {
        {"continue after level index 10", kContinue, 10, en_GameScene, 11},
        {"continue after the last level", kContinue, 44, en_LevelScene, 45},
        {"restart keeps the level", kRestart, 10, en_GameScene, 10},
        {"menu", kMenu, 10, en_StartScene, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_NE(openResult(c.level), nullptr);
        tick();
        tap(c.button);
        // Read before settle(), so the index has to change with the tap itself and not when the
        // next screen arrives.
        EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), c.indexAfter);
        settle();
        EXPECT_EQ(runningType(), c.scene);
        // Effect 3 is the button click counted in the start screen's tests; here it must stay
        // unplayed.
        EXPECT_EQ(effectCount(3), 0);
        TearDown();
    }
}

}  // namespace
