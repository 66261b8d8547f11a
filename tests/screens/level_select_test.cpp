// The level selection: the swipe rules of the scroller, the cards with their locks and stars, and
// the way back.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/particle/ParticleBatchNode.h"
#include "engine/render/Texture.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "frame/ImageButton.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "screens/LevelSelectPage.h"
#include "screens/PictureSize.h"
#include "screens/ScreenHarness.h"

using engine::Vec2;

namespace {

// Above the cards and right of the back button: a stroke here reaches the scroller.
constexpr float kStrokeY = 1150;
constexpr int kSlideTicks = 24;  // 0.4 s

// Strokes run along a line above the cards, so they test the scroller alone; tests that need a
// card find it through card() and cardCentre(). A page is judged by the scroller's current page,
// its x of -720 per page and, in most paging tests, the place of the page mark.
class LevelSelectTest : public ScreenHarness {
protected:
    // The mode is set before the scene opens and is the one a tapped card starts in. The cast
    // gives null when another scene came up, so callers check the result first.
    LevelScene* openLevels() {
        GameManager::getInstance()->setiGameMode(1);
        return dynamic_cast<LevelScene*>(open(en_LevelScene));
    }
    static LevelLayer* scroller(LevelScene* s) { return s->getLevelLayer(); }
    static float markX(LevelScene* s) {
        return s->getChildByTag(LevelScene::kTagPageMark)->getPosition().x;
    }
    // The width is read from the picture, so the tests follow the asset. It serves twice: as the
    // distance the mark moves for each page and as the length a drag must exceed to turn one.
    static float m1() {
        return engine::TextureCache::getInstance()
            .addImage("images/game/page_mark1.png")
            ->getContentSize()
            .width;
    }
    // A stroke along y = kStrokeY through the given x positions, one move per tick.
    static void strokeX(const std::vector<float>& xs) {
        std::vector<Vec2> points;
        for (float x : xs) points.push_back({x, kStrokeY});
        stroke(points);
    }
    // Gives count + 1 positions, the start included: steps(600, -40, 10) runs from 600 to 200, a
    // stroke of 400 in ten moves.
    static std::vector<float> steps(float from, float step, int count) {
        std::vector<float> xs{from};
        for (int i = 0; i < count; ++i) xs.push_back(xs.back() + step);
        return xs;
    }
    static engine::MenuItem* card(LevelScene* s, int index) {
        // A tag alone is not enough: the item must also show the picture of a card, which keeps
        // other menu pictures with the same number out. The cast relies on the normal image being
        // a sprite.
        for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(s))
            if (item->getTag() == index && item->getNormalImage() &&
                static_cast<engine::Sprite*>(item->getNormalImage())->getTexture()->name() ==
                    "images/game/card_1.png")
                return item;
        return nullptr;
    }
    // The middle of a card on the screen, for page 0.
    static Vec2 cardCentre(LevelScene* s, int index) {
        // The card must exist, as the result is used without a test; the index is the card's tag,
        // counted from 0.
        engine::MenuItem* c = card(s, index);
        const engine::Rect box = c->getBoundingBox();
        // The bounding box is in the space of the card's parent, so the parent, not the card,
        // converts its middle to the screen.
        return c->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
};

TEST_F(LevelSelectTest, StrokesFlipOrStayByTheSwipeRules) {
    const float w = 720;
    struct Case {
        const char* name;
        int startPage;  // reached first by quick left swipes
        // Distance matters more than speed: 400 points in 10 moves and in 40 moves both turn the
        // page, while a slow 60 slides back. The limit is strict, as exactly the mark's width
        // stays and one point more turns. What counts is where the stroke ends: out to 480 and
        // back to 410, only 10 from its start, turns nothing.
        std::vector<float> xs;
        int page;      // where the scroller ends
        float layerX;  // after the slide (or without one)
    } cases[] = {
        {"quick swipe left flips to page 1", 0, steps(600, -40, 10), 1, -w},
        {"quick swipe right on page 1 flips back", 1, steps(100, 40, 10), 0, 0},
        {"swipe right on page 0 slides back", 0, steps(100, 40, 10), 0, 0},
        {"swipe left on page 2 slides back", 2, steps(600, -40, 10), 2, -2 * w},
        {"a slow drag that goes far turns the page", 0, steps(600, -10, 40), 1, -w},
        {"a slow drag that stays short slides back", 0, steps(400, -5, 12), 0, 0},
        {"a drag of exactly the mark's width stays", 0, {400, 400 - m1()}, 0, 0},
        {"one point more flips", 0, {400, 399 - m1()}, 1, -w},
        {"moved then ends within 20 of its start: slides back to its page",
         0,
         {400, 440, 480, 450, 410},
         0,
         0},
        {"a jump to the end with no move between flips", 0, {600, 300}, 1, -w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the scene anew, which puts the scroller back on page 0 without another
        // SetUp.
        LevelScene* s = openLevels();
        ASSERT_NE(s, nullptr);
        LevelLayer* layer = scroller(s);
        // Read before any swipe, so it is the mark's place on page 0, from which the later pages
        // are counted.
        const float mark0 = markX(s);
        for (int p = 0; p < c.startPage; ++p) {
            strokeX(steps(600, -40, 10));
            // Each slide has to finish before the next swipe, so that the next one starts from a
            // page at rest.
            tick(kSlideTicks);
        }
        ASSERT_EQ(layer->getCurrNode(), c.startPage);
        strokeX(c.xs);
        tick(kSlideTicks);
        EXPECT_EQ(layer->getCurrNode(), c.page);
        EXPECT_FLOAT_EQ(layer->getPosition().x, c.layerX);
        EXPECT_FLOAT_EQ(layer->getPosition().y, 0);
        EXPECT_FLOAT_EQ(markX(s), mark0 + c.page * m1());
    }
}

// A stroke that begins on a card turns the page like any other and starts no level; a touch
// that wobbles less than a drag on a card is still its click.
TEST_F(LevelSelectTest, ADragFromACardTurnsThePageAndClicksNothing) {
    struct Case {
        const char* name;
        std::vector<Vec2> offsets;  // from the card's centre, one a tick
        int page;
        // A stroke that has once become a drag stays one: 40 to the left and back to the centre
        // ends on page 0 and still clicks nothing. The wobble gets at most about 8.5 from the
        // centre and remains a click.
        bool clicked;
    } cases[] = {
        {"quick drag left", {{0, 0}, {-60, 0}, {-120, 0}, {-180, 0}, {-240, 0}}, 1, false},
        {"slow drag left",
         [] {
             std::vector<Vec2> v;
             // 31 points, each 8 further left, ending at -240 like the quick drag but in 30 moves
             // instead of 4.
             for (int i = 0; i <= 30; ++i) v.push_back({-8.0f * i, 0});
             return v;
         }(),
         1, false},
        {"a drag that comes back to the card", {{0, 0}, {-40, 0}, {-5, 0}, {0, 0}}, 0, false},
        {"a wobble under the drag distance", {{0, 0}, {6, 4}, {-8, 3}, {2, 0}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // All cards are open, so a missing click comes from the drag and not from a lock.
        store().setIntegerForKey(SavedKeys::kLevelNum, 44);
        store().setBoolForKey(SavedKeys::kHowToPlaySeen, true);  // a click goes straight in
        // A mark that no case would set by itself: the index stays 30 if nothing was clicked and
        // becomes 4, the card under the stroke, if it was.
        GameManager::getInstance()->setiPassIndex(30);
        LevelScene* s = openLevels();
        ASSERT_NE(s, nullptr);
        const Vec2 centre = cardCentre(s, 4);
        std::vector<Vec2> points;
        for (Vec2 o : c.offsets) points.push_back(centre + o);
        stroke(points);
        tick(kSlideTicks);
        EXPECT_EQ(scroller(s)->getCurrNode(), c.page);
        EXPECT_FLOAT_EQ(scroller(s)->getPosition().x, -720.0f * c.page);
        EXPECT_EQ(effectCount(3), c.clicked ? 1 : 0);
        EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), c.clicked ? 4u : 30u);
        settle();
        EXPECT_EQ(runningType(), unsigned(c.clicked ? en_GameScene : en_LevelScene));
        TearDown();
    }
}

// Keys, the wheel and the page marks turn the pages, one at a time and never past either end.
TEST_F(LevelSelectTest, KeysWheelAndPageMarksTurnThePages) {
    using engine::KeyCode;
    // The steps run in order on one scene, so the page expected after a step also depends on the
    // ones before it.
    struct Step {
        const char* what;
        std::function<void(LevelScene*)> act;
        int page;  // after it
    };
    // Makes an action for the table; the key is captured by value because the action runs long
    // after this call has returned.
    auto key = [](KeyCode k) { return [k](LevelScene*) { director().queueKey(k); }; };
    // Only the direction of the wheel counts: a scroll of -3 turns a single page just as -1 does.
    auto wheel = [](float dy) { return [dy](LevelScene*) { director().queueMouseScroll(0, dy); }; };
    auto mark = [](int i) {
        return [i](LevelScene* s) {
            // The marks are found by their tag, the number of the page they lead to. Their own
            // position is used as the screen point, which works as long as their parent is not
            // shifted.
            for (ImageButton* b : findAll<ImageButton>(s))
                if (b->getTag() == i) tap(b->getPosition());
        };
    };
    const Step steps[] = {
        {"Left on the first page", key(KeyCode::Left), 0},
        {"Right", key(KeyCode::Right), 1},
        {"Page Down", key(KeyCode::PageDown), 2},
        {"Right on the last page", key(KeyCode::Right), 2},
        {"Page Up", key(KeyCode::PageUp), 1},
        {"Left", key(KeyCode::Left), 0},
        {"wheel down", wheel(-1), 1},
        {"wheel down again", wheel(-3), 2},
        {"wheel down on the last page", wheel(-1), 2},
        {"wheel up", wheel(1), 1},
        {"Return turns nothing", key(KeyCode::Enter), 1},
        {"the first page mark", mark(0), 0},
        {"the third page mark", mark(2), 2},
        {"the second page mark", mark(1), 1},
    };
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    const float mark0 = markX(s);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(s);
        // One tick to take in the queued input, then the 24 of the slide.
        tick(kSlideTicks + 1);
        EXPECT_EQ(scroller(s)->getCurrNode(), step.page);
        EXPECT_FLOAT_EQ(scroller(s)->getPosition().x, -720.0f * step.page);
        EXPECT_FLOAT_EQ(markX(s), mark0 + step.page * m1());
    }
    EXPECT_EQ(runningType(), unsigned(en_LevelScene));
    // None of the ways to turn a page makes the click sound, the page marks included.
    EXPECT_EQ(effectCount(3), 0);
}

TEST_F(LevelSelectTest, TheFlipSlidesOverFourTenthsOfASecond) {
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    strokeX(steps(600, -40, 10));
    LevelLayer* layer = scroller(s);
    // Right after the release the page is already chosen, but the layer still has to travel there.
    EXPECT_GT(layer->getPosition().x, -720);
    tick(kSlideTicks - 1);  // the slide starts stepping on the tick after the release
    EXPECT_GT(layer->getPosition().x, -720);
    // Still short after 23 ticks and exactly in place after the 24th: the pair of checks pins the
    // length of the slide from both sides.
    tick(1);
    EXPECT_FLOAT_EQ(layer->getPosition().x, -720);
}

TEST_F(LevelSelectTest, ACancelledStrokeSlidesBackToItsPage) {
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    press({600, kStrokeY});
    // Seven moves, the last at x 320, since 280 would fall below the limit. The finger stays down,
    // 280 to the left of where it started.
    for (float x = 560; x >= 300; x -= 40) moveTo({x, kStrokeY});
    ASSERT_LT(scroller(s)->getPosition().x, -200);
    // The stroke is cancelled and not released. A release this far out would have turned the page,
    // so ending on page 0 is the work of the cancel.
    director().queueTouchCancelled(0, {300, kStrokeY});
    tick(kSlideTicks + 1);
    EXPECT_EQ(scroller(s)->getCurrNode(), 0);
    EXPECT_FLOAT_EQ(scroller(s)->getPosition().x, 0);
}

TEST_F(LevelSelectTest, TappingCardTwelveStartsLevelIndexEleven) {
    store().setIntegerForKey(SavedKeys::kLevelNum, 44);
    // A profile that has seen how to play goes straight in.
    store().setBoolForKey(SavedKeys::kHowToPlaySeen, true);
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    // Checked first, because cardCentre() uses the card without a test of its own.
    ASSERT_NE(card(s, 11), nullptr);
    tap(cardCentre(s, 11));
    // Cards are numbered from 1 for the player and from 0 in the code, so card twelve is index 11.
    EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), 11u);
    EXPECT_EQ(GameManager::getInstance()->getiGameMode(), 1u);
    EXPECT_EQ(effectCount(3), 1);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_GameScene));
}

TEST_F(LevelSelectTest, ALockedCardOnlyClicks) {
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    // With nothing saved only the first card is open, so card index 1 is locked. The index 7 is
    // there to be found unchanged after the tap.
    GameManager::getInstance()->setiPassIndex(7);
    tap(cardCentre(s, 1));
    EXPECT_EQ(effectCount(3), 1);
    EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), 7u);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_LevelScene));
    EXPECT_EQ(scroller(s)->getCurrNode(), 0);
    EXPECT_FLOAT_EQ(scroller(s)->getPosition().x, 0);
}

TEST_F(LevelSelectTest, LevelNumSetsWhichCardsAreOpen) {
    struct Case {
        const char* name;
        // The saved number is the highest open index, so one card more than that is open, up to
        // the 45 there are: 3 opens four, and 60 opens 45.
        int levelNum;  // -1: absent
        int open;
    } cases[] = {
        {"absent: only the first", -1, 1},
        {"3: the first four", 3, 4},
        {"44: all", 44, 45},
        {"beyond the last: all", 60, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The absent case must leave the key unwritten, which is not the same as saving -1.
        if (c.levelNum >= 0) store().setIntegerForKey(SavedKeys::kLevelNum, c.levelNum);
        LevelScene* s = openLevels();
        ASSERT_NE(s, nullptr);
        int open = 0, locks = 0, numbersShown = 0;
        // All 45 cards exist whether open or not; what a locked one lacks is being enabled.
        for (int i = 0; i < 45; ++i) {
            engine::MenuItem* item = card(s, i);
            ASSERT_NE(item, nullptr) << i;
            if (item->isEnabled()) ++open;
        }
        for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(s))
            if (static_cast<engine::Sprite*>(item->getNormalImage())->getTexture()->name() ==
                "images/game/card_3.png")
                ++locks;
        for (engine::LabelAtlas* label : findAll<engine::LabelAtlas>(s))
            if (label->isVisible()) ++numbersShown;
        // Three separate signs have to agree: the enabled cards, the lock pictures and the visible
        // numbers. Each locked card has one lock and no number showing.
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(locks, 45 - c.open);
        EXPECT_EQ(numbersShown, c.open);
        TearDown();
    }
}

TEST_F(LevelSelectTest, StarsOfACardFollowItsSavedCount) {
    struct Case {
        int saved;
        // The signs are tied to places: 14 is the right star, 0 the middle and -14 the left one.
        // One saved star shows only the left, two add the middle, and a count outside 1 to 3 shows
        // none.
        std::vector<float> rotations;  // of the stars shown, in the order they are added
    } cases[] = {
        {0, {}}, {1, {-14}}, {2, {0, -14}}, {3, {14, 0, -14}}, {4, {}}, {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SetUp();
        store().setIntegerForKey(SavedKeys::levelStar(0), c.saved);
        LevelScene* s = openLevels();
        ASSERT_NE(s, nullptr);
        // The first card's star centre is 88 across and 32 up from its corner.
        engine::MenuItem* first = card(s, 0);
        const Vec2 centre = first->getPosition() + Vec2(88, 32);
        std::vector<float> rotations;
        for (engine::Sprite* star : findAll<engine::Sprite>(s)) {
            // The texture is tested before its name is read, since a sprite may have none.
            if (!star->getTexture() ||
                star->getTexture()->name() != "images/game/img_level_star.png")
                continue;
            const Vec2 off = star->getPosition() - centre;
            // Stars of the neighbouring cards share the picture, so only those near the first
            // card's centre are taken; the three expected places, at most 50 across and 8 up, lie
            // well inside the window.
            if (std::fabs(off.x) > 60 || std::fabs(off.y) > 20) continue;
            const Vec2 expected = star->getRotation() < 0   ? Vec2(-50, 0)
                                  : star->getRotation() > 0 ? Vec2(47, 0)
                                                            : Vec2(-2, 8);
            EXPECT_EQ(off, expected);
            rotations.push_back(star->getRotation());
        }
        EXPECT_EQ(rotations, c.rotations);
        TearDown();
    }
}

TEST_F(LevelSelectTest, BackButtonAndBackKeyReturnToTheStartScreenSilently) {
    // Both ways back run in one set-up, the second opening the levels again from the start screen,
    // so the count of clicks after the loop covers them both.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        ASSERT_NE(openLevels(), nullptr);
        if (key)
            backKey();
        else
            tap({60, 1210});
        settle();
        EXPECT_EQ(runningType(), unsigned(en_StartScene));
    }
    EXPECT_EQ(effectCount(3), 0);
}

TEST_F(LevelSelectTest, TheSnowFallsThroughOneBatchOfFiveHundred) {
    LevelScene* s = openLevels();
    ASSERT_NE(s, nullptr);
    auto batches = findAll<engine::ParticleBatchNode>(s);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]->getCapacity(), 500);
    EXPECT_EQ(batches[0]->getLocalZOrder(), 10);
    // The batch hangs on the scene itself and not on the layer that slides, so the snow stays in
    // place while the pages move.
    EXPECT_EQ(batches[0]->getParent(), s);
}

TEST(PictureSizeTest, AMissingPictureMeasuresAsTheStandIn) {
    // The picture is missing on purpose, so the log is kept off stderr while its load fails.
    engine::setLogToStderr(false);
    EXPECT_FLOAT_EQ(pictureWidth("images/game/no_such_mark.png", kFallbackMarkWidth),
                    kFallbackMarkWidth);
}

}  // namespace
