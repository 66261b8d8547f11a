// Skills (bomb, magic wand, hammer) and items (hammer, time, gold coin, colour bomb) in play.
#include <cmath>
#include <set>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "frame/ImageButton.h"
#include "gameplay/GameHarness.h"
#include "gameplay/GameRules.h"

using engine::Vec2;
using namespace gamerules;

namespace {

constexpr float kFloorY = 162 + 45;
// The buttons sit at x 80, 210 and 335. These points serve both as the place to tap and as the key
// for buttonAt, which compares with ==, so they have to match the layout exactly.
const Vec2 kBombButton{360 - 280, 90};
const Vec2 kMagicButton{360 - 150, 90};
const Vec2 kStickButton{360 - 25, 90};

// Counts only direct children of the layer. Candies are left out, so a piece drawn with the same
// picture as a flying icon or a notice does not add to the count.
int spritesShowing(engine::Node* layer, const std::string& file) {
    // Textures are compared by pointer, which works because the cache hands back the same object
    // for a file already loaded.
    engine::Texture* t = engine::TextureCache::getInstance().addImage(file);
    int n = 0;
    for (const auto& c : layer->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(c.get());
        n += s && !dynamic_cast<Candy*>(s) && s->getTexture() == t;
    }
    return n;
}

// Looks exactly two levels down, at the children of each child of the layer. The position compared
// is the one within the button's parent, not on the screen.
ImageButton* buttonAt(LayerGame* layer, Vec2 at) {
    for (const auto& bar : layer->getChildren())
        for (const auto& c : bar->getChildren())
            if (auto* b = dynamic_cast<ImageButton*>(c.get()); b && b->getPosition() == at)
                return b;
    return nullptr;
}

// A count the player owns, as a start of the game would find it: in the store, which a use
// counts down from, and in the profile's mirror, which the buttons show.
void own(void (GameManager::*set)(uint32_t), const char* key, uint32_t n) {
    // Nothing ties the key to the setter, so the caller must pass the two that belong to the same
    // skill. Called before play(), so that the game starts with the count.
    engine::KeyValueStore::getInstance().setIntegerForKey(key, int(n));
    (GameManager::getInstance()->*set)(n);
}

}  // namespace

class SkillsItems : public GameHarness {
protected:
    // The birth countdown is set far beyond the ticks a test here runs, so no timed batch disturbs
    // the piece counts. A test that needs batches sets its own value after this call.
    LayerGame* play(uint32_t mode = LayerGame::kModeLevel) {
        LayerGame* layer = start(mode, 0);
        manager()->setiCDTimeBorn(100000);
        return layer;
    }
};

// --- skills ------------------------------------------------------------------------------------

TEST_F(SkillsItems, BombClearsRefillsAfterItsExplosionAndRefusesASecondForFree) {
    // Two bombs, so that the second tap has one left to spend and its refusal can only come from
    // the explosion still running.
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 2);
    LayerGame* layer = play();
    // A score other than zero shows at the end that the bomb and its refill neither add points nor
    // clear those already won.
    manager()->setiScoreTotal(350);
    audio()->clear();
    tap(kBombButton);
    EXPECT_EQ(GameManager::getInstance()->getiCountBomb(), 1u);
    EXPECT_EQ(store().getIntegerForKey("count_bomb", -1), 1);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 0);
    EXPECT_EQ(countEffect(4), 1);
    EXPECT_EQ(countEffect(16), 0) << "the bomb pops nothing";

    tick(30);
    tap(kBombButton);
    EXPECT_EQ(GameManager::getInstance()->getiCountBomb(), 1u) << "refused during the explosion";
    EXPECT_EQ(countEffect(4), 1);
    // Refusing during the explosion is silent: effect 3, the click of a skill with no count, is
    // not heard.
    EXPECT_EQ(countEffect(3), 0);

    // Starts at 31 for the 30 ticks above and one for the second tap. Eleven frames of 0.1 s at 60
    // ticks a second make 66. The limit of 200 ends the loop if the refill never comes.
    int ticks = 31;
    while (manager()->sizeOfVectorCandys() == 0 && ticks < 200) {
        tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 66, 1) << "eleven frames of 0.1 s";
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 36);
    EXPECT_TRUE(manager()->getbIsFinishReset());
    tick(60);
    EXPECT_EQ(manager()->getiScoreTotal(), 350u);
    (void)layer;
}

TEST_F(SkillsItems, ASkillWithNoCountClicksAndCostsNothing) {
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 0);
    own(&GameManager::setiCountMagic, SavedKeys::kCountMagic, 0);
    own(&GameManager::setiCountStick, SavedKeys::kCountStick, 0);
    LayerGame* layer = play();
    audio()->clear();
    for (Vec2 b : {kBombButton, kMagicButton, kStickButton}) tap(b);
    EXPECT_EQ(countEffect(3), 3);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 36);
    // Together with the full box this shows that neither the bomb nor the wand took effect.
    EXPECT_FALSE(layer->getbIsTimePause());
}

TEST_F(SkillsItems, ASpentSkillIsDrawnGreyAndShakesAtATap) {
    struct Case {
        const char* skill;
        Vec2 at;
        void (GameManager::*setCount)(uint32_t);
    };
    const Case cases[] = {
        {"bomb", kBombButton, &GameManager::setiCountBomb},
        {"magic wand", kMagicButton, &GameManager::setiCountMagic},
        {"hammer", kStickButton, &GameManager::setiCountStick},
    };
    const engine::Color3B white{255, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        // Each case gets a fresh harness by hand. The framework calls SetUp before the first case
        // and TearDown after the last as well, so both must bear being called twice in a row.
        SetUp();
        GameManager* profile = GameManager::getInstance();
        profile->setiCountBomb(1);
        profile->setiCountMagic(1);
        // Only the profile is filled here, not the store: the buttons show the profile, and the
        // one skill tapped below stands at zero, so nothing is counted down.
        profile->setiCountStick(1);
        (profile->*c.setCount)(0);
        LayerGame* layer = play();
        for (const Case& other : cases) {
            ImageButton* b = buttonAt(layer, other.at);
            ASSERT_NE(b, nullptr);
            // Checks all three buttons in every case: the spent one must not be white, and the
            // other two must be, so greying the whole bar would fail.
            EXPECT_EQ(b->getSpriteNormal()->getColor() == white, other.at != c.at) << other.skill;
        }
        ImageButton* spent = buttonAt(layer, c.at);
        audio()->clear();
        tap(c.at);
        EXPECT_EQ(countEffect(3), 1);
        EXPECT_GT(spent->getNumberOfRunningActions(), 0) << "the refusal shakes the button";
        tick(30);
        // The comparison is exact, so the shake has to end on the starting point itself and not
        // merely near it.
        EXPECT_EQ(spent->getPosition(), c.at) << "and it comes back to its place";
        EXPECT_EQ(manager()->sizeOfVectorCandys(), 36);
        TearDown();
    }
}

TEST_F(SkillsItems, TheLastBombSpentTurnsItsButtonGrey) {
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 1);
    LayerGame* layer = play();
    ImageButton* bomb = buttonAt(layer, kBombButton);
    ASSERT_NE(bomb, nullptr);
    // White with one bomb left, so the change seen below comes from spending it.
    EXPECT_EQ(bomb->getSpriteNormal()->getColor(), (engine::Color3B{255, 255, 255}));
    tap(kBombButton);
    tick();
    EXPECT_NE(bomb->getSpriteNormal()->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST_F(SkillsItems, TheWandHoldsTheBarThreeAndAHalfSecondsAndRefusesASecond) {
    own(&GameManager::setiCountMagic, SavedKeys::kCountMagic, 2);
    LayerGame* layer = play();
    tap(kMagicButton);
    ASSERT_TRUE(layer->getbIsTimePause());
    EXPECT_EQ(GameManager::getInstance()->getiCountMagic(), 1u);
    // Read after the wand has started, so what the bar lost before that does not count. It must
    // still show this value when the hold ends.
    float bar = layer->getTimeBarPercentage();
    tick(100);
    tap(kMagicButton);
    EXPECT_EQ(GameManager::getInstance()->getiCountMagic(), 1u);
    EXPECT_EQ(countEffect(12), 1);
    int ticks = 101;
    while (layer->getbIsTimePause() && ticks < 400) {
        tick();
        ++ticks;
    }
    // Three and a half seconds at 60 ticks are 210. The second tap at about tick 100 must not
    // start the hold anew, which would end it near 310.
    EXPECT_NEAR(ticks, 210, 1);
    // The loop stops on the first tick that finds the hold over, so the bar has not drained yet.
    // This has to be checked before the ten ticks below, which do drain it.
    EXPECT_FLOAT_EQ(layer->getTimeBarPercentage(), bar);
    tick(10);
    EXPECT_LT(layer->getTimeBarPercentage(), bar);
    EXPECT_EQ(layer->getChildByTag(LayerGame::kTagMagic), nullptr);
}

TEST_F(SkillsItems, TheWandHoldsEndlessBatches) {
    own(&GameManager::setiCountMagic, SavedKeys::kCountMagic, 1);
    LayerGame* layer = play(LayerGame::kModeEndless);
    // Replaces the long countdown from play(). At 30 a batch would fall well within the 200 ticks
    // run below, while those 200 still lie inside the wand's hold of about 210.
    manager()->setiCDTimeBorn(30);
    // Called directly and not through the button: no tick passes between setting the countdown and
    // starting the hold, so the countdown can be expected to stand at exactly 30.
    layer->addEffectMagic();
    int before = manager()->sizeOfVectorCandys();
    tick(200);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), before);
    EXPECT_EQ(manager()->getiCDTimeBorn(), 30) << "the countdown waits where it stood";
}

TEST_F(SkillsItems, TheHammerSendsFiveIconsThatTurnTheirTargetsIntoHammers) {
    own(&GameManager::setiCountStick, SavedKeys::kCountStick, 1);
    LayerGame* layer = play();
    clearBox();
    std::vector<Candy*> pieces = {put(0, {200, kFloorY}), put(1, {400, kFloorY}),
                                  put(2, {600, kFloorY})};
    tick(2);
    tap(kStickButton);
    EXPECT_EQ(spritesShowing(layer, "images/items/item5.png"), 5);
    EXPECT_EQ(GameManager::getInstance()->getiCountStick(), 0u);
    tick(32);
    EXPECT_EQ(spritesShowing(layer, "images/items/item5.png"), 0);
    int hammers = 0;
    for (Candy* c : pieces) {
        if (c->getiType() == kTypeHammer) {
            ++hammers;
            // Five icons fly at three pieces, so some piece may be hit more than once; it must
            // still carry a single light.
            EXPECT_EQ(c->lightCount(), 1);
        } else {
            EXPECT_EQ(c->lightCount(), 0);
        }
    }
    // The targets may coincide, so anything from one to three hammers is right. The total below
    // shows that pieces are changed in place and none is added.
    EXPECT_GE(hammers, 1);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 3);
}

TEST_F(SkillsItems, AHammerIconWhoseTargetIsGoneTouchesNothing) {
    own(&GameManager::setiCountStick, SavedKeys::kCountStick, 1);
    play();
    clearBox();
    // At 90 apart the three touch, since the limit is 92, so a tap on the first takes them all.
    for (int i = 0; i < 3; ++i) put(4, {200.0f + 90 * i, kFloorY});
    tick(2);
    tap(kStickButton);
    tap({200, kFloorY});  // the whole group pops under the flying icons
    tick(40);
    // The pieces the icons were sent to are gone, so the loop looks at whatever lies in the box
    // now, including pieces dropped after the pop.
    for (const auto& c : manager()->getVectorCandys()) EXPECT_NE(c->getiType(), kTypeHammer);
}

TEST_F(SkillsItems, SkillsSpendNothingInAPausedOrFinishedGame) {
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 1);
    own(&GameManager::setiCountMagic, SavedKeys::kCountMagic, 1);
    own(&GameManager::setiCountStick, SavedKeys::kCountStick, 1);
    LayerGame* layer = play();
    layer->pauseGame();
    // The handlers are called directly, so that it is their own check of the pause that refuses,
    // not a button that gets no touch. They must refuse without using their null arguments.
    layer->onSkillBomb(nullptr, nullptr, nullptr);
    layer->onSkillMagic(nullptr, nullptr, nullptr);
    layer->onSkillStick(nullptr, nullptr, nullptr);
    layer->resumeGame();
    // Leaves so little time that the two ticks below end the game; the taps then meet a finished
    // one.
    layer->setTimeBarPercentage(0.001f);
    tick(2);
    for (Vec2 b : {kBombButton, kMagicButton, kStickButton}) tap(b);
    EXPECT_EQ(GameManager::getInstance()->getiCountBomb(), 1u);
    EXPECT_EQ(GameManager::getInstance()->getiCountMagic(), 1u);
    EXPECT_EQ(GameManager::getInstance()->getiCountStick(), 1u);
}

TEST_F(SkillsItems, ANewGameMayBombAgainAfterTheLastLeftMidExplosion) {
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 3);
    play();
    tap(kBombButton);
    // Makes sure the first game is really left while its explosion runs; otherwise the rest would
    // prove nothing.
    ASSERT_FALSE(manager()->getbIsFinishReset());
    engine::Scene* next = LayerGame::createScene();
    director().replaceScene(next);
    LayerGame* second = layerOf(next);
    // Waits for the change of scene and the opening of the new game, for at most 600 ticks.
    for (int i = 0; i < 600 && second->getGameState() != LayerGame::kStatePlaying; ++i) tick();
    EXPECT_TRUE(manager()->getbIsFinishReset());
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 36) << "the old explosion refills nothing";
    tap(kBombButton);
    // Three less one bomb in each game leaves one, so the second game's bomb was accepted.
    EXPECT_EQ(GameManager::getInstance()->getiCountBomb(), 1u);
}

// --- items -------------------------------------------------------------------------------------

TEST_F(SkillsItems, AHammerItemTakesItsReachAndAHammerInItDoesNotReachFurther) {
    LayerGame* layer = play();
    clearBox();
    put(kTypeHammer, {300, kFloorY});
    put(kTypeHammer, {400, kFloorY});
    // The hammer reach is 200, so the tapped hammer takes the one 100 away but not this piece. It
    // would go only if the swept hammer reached out in its turn.
    Candy* far = put(1, {570, kFloorY});  // 270 from the first, 170 from the second
    tick(2);
    audio()->clear();
    tap({300, kFloorY});
    EXPECT_EQ(countEffect(16), 2);
    EXPECT_TRUE(manager()->holds(far));
    tick(62);
    // Two hammers at 50 points each; the 62 ticks let the points arrive, which takes about a
    // second.
    EXPECT_EQ(manager()->getiScoreTotal(), 100u);
    (void)layer;
}

TEST_F(SkillsItems, TheTimeItemGivesBackWholePercentsUpToFull) {
    struct Case {
        float bar;
        float after;
    };
    // The level's bonus is 3: 50 becomes 53, 98.5 would become 101.5 and is capped at 100, and an
    // empty bar stays empty.
    const Case cases[] = {{50, 53}, {98.5f, 100}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        SetUp();
        LayerGame* layer = play();
        clearBox();
        // Held, so no new piece can take its address and pass for it.
        engine::RefPtr<Candy> item = put(kTypeTime, {360, 600});
        layer->setTimeBarPercentage(c.bar);
        tap({360, 600});
        EXPECT_FALSE(manager()->holds(item.get())) << "gone from the list at once";
        // The tap lets the game run, so the bar may have drained by one tick's loss, and an empty
        // bar may stand slightly below zero. The tolerance and the max allow for these.
        EXPECT_NEAR(std::max(0.0f, layer->getTimeBarPercentage()), c.after,
                    layer->getfProgressPerDis() + 1e-3f);
        EXPECT_EQ(spritesShowing(layer, "images/game/txt_addTime.png"), 1);
        EXPECT_EQ(countEffect(16), 0);
        TearDown();
    }
}

TEST_F(SkillsItems, AGoldCoinGivesTwoHundredOneSecondLaterAndFiftyWhenSwept) {
    struct Case {
        bool swept;
        uint32_t points;
    };
    // Tapped itself, the coin gives 200. Swept by a hammer it gives 50, and the hammer's own 50
    // make the 100 expected.
    for (Case c : {Case{false, 200}, Case{true, 100}}) {
        SCOPED_TRACE(c.swept);
        SetUp();
        play();
        clearBox();
        put(kTypeGoldCoin, {300, kFloorY});
        if (c.swept) put(kTypeHammer, {400, kFloorY});
        tick(2);
        tap(c.swept ? Vec2{400, kFloorY} : Vec2{300, kFloorY});
        for (const auto& p : manager()->getVectorCandys())
            EXPECT_NE(p->getiType(), kTypeGoldCoin) << "the coin is gone either way";
        // Just short of a second nothing is credited yet; three more ticks carry the count past
        // 60, and the points are there.
        tick(58);
        EXPECT_EQ(manager()->getiScoreTotal(), 0u);
        tick(3);
        EXPECT_EQ(manager()->getiScoreTotal(), c.points);
        TearDown();
    }
}

TEST_F(SkillsItems, TheColourBombPopsTheCommonestColourAndOnlyVanishesItself) {
    play();
    clearBox();
    // At 140 apart no two of them touch, so the bomb must go by colour over the whole box and not
    // by group.
    for (int i = 0; i < 4; ++i) put(2, {60.0f + 140 * i, kFloorY});  // apart: no group of their own
    put(1, {100, 600});
    put(1, {300, 600});
    // Held: the refill after the pop could otherwise take its address and pass for it.
    engine::RefPtr<Candy> bomb = put(kTypeColorBomb, {600, 700});
    tick(1);
    audio()->clear();
    tap(bomb->getPosition());
    EXPECT_FALSE(manager()->holds(bomb.get()));
    // Four pops for the four pieces of colour 2; the bomb itself makes none and, as the score of 4
    // × 50 shows, gives no points.
    EXPECT_EQ(countEffect(16), 4);
    int left1 = 0, left2 = 0;
    for (const auto& c : manager()->getVectorCandys()) {
        left1 += c->getiType() == 1;
        // New pieces of colour 2 may already be falling in from above; the height limit keeps them
        // out of the count. For colour 1 the refill can only add, hence "at least two" below.
        left2 += c->getiType() == 2 && c->getPosition().y < 1000;
    }
    EXPECT_GE(left1, 2);
    EXPECT_EQ(left2, 0);
    tick(62);
    EXPECT_EQ(manager()->getiScoreTotal(), 200u);
}

TEST_F(SkillsItems, ItemsComeFromTheirDrawAndEndlessModeHasNoTimeItem) {
    for (uint32_t mode : {uint32_t(LayerGame::kModeLevel), uint32_t(LayerGame::kModeEndless)}) {
        SCOPED_TRACE(mode);
        SetUp();
        play(mode);
        clearBox();
        std::set<unsigned> seen;
        // No tick runs in this loop, so the items piled on one spot neither move nor pop.
        for (int i = 0; i < 200; ++i) {
            Candy* c = manager()->addProperty({360, 600});
            ASSERT_NE(c, nullptr);
            EXPECT_GE(c->lightCount(), 1);
            seen.insert(c->getiType());
        }
        // Comparing whole sets catches a kind that never comes as well as one that should not.
        // Type 6, the time item, is wanted in level mode only.
        std::set<unsigned> want = {5, 7, 8};
        if (mode == LayerGame::kModeLevel) want.insert(6);
        EXPECT_EQ(seen, want);
        TearDown();
    }
}

TEST_F(SkillsItems, AFirstThreeStarsGivesOneOfEachSkillOnce) {
    // Set once, before the loop: the second game has to start with what the first one gave, or a
    // second gift would go unseen.
    own(&GameManager::setiCountBomb, SavedKeys::kCountBomb, 0);
    own(&GameManager::setiCountMagic, SavedKeys::kCountMagic, 0);
    own(&GameManager::setiCountStick, SavedKeys::kCountStick, 0);
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        LayerGame* layer = play();
        // Twice the aim is the threshold for three stars.
        manager()->setiScoreTotal(layer->getiPassAimScore() * 2);
        layer->setTimeBarPercentage(0.001f);
        tick(2);
        ASSERT_TRUE(layer->isResultDecided());
        EXPECT_EQ(layer->getStars(), 3);
        EXPECT_EQ(layer->gaveSkillGift(), game == 0);
        EXPECT_EQ(GameManager::getInstance()->getiCountBomb(), 1u);
        EXPECT_EQ(GameManager::getInstance()->getiCountMagic(), 1u);
        EXPECT_EQ(GameManager::getInstance()->getiCountStick(), 1u);
        // Only the director is reset between the games. The second must still find the three stars
        // saved by the first, or it would count as a first time again.
        director().reset();
    }
}

// An item comes with a new piece on 5 draws in 101 (4 to 8 of 0 to 100). Over 20,000 seeded drops
// that is 990 items, give or take 31; a rule of 4 or 6 draws would be 198 away, beyond the four
// standard deviations allowed here.
TEST_F(SkillsItems, AnItemComesWithFiveNewPiecesInAHundredAndOne) {
    play();
    constexpr int kDrops = 20000, kPerBox = 50;
    int items = 0, candies = 0;
    for (int done = 0; done < kDrops; done += kPerBox) {
        // Emptying the box every 50 drops keeps it from filling up, so room never decides whether
        // a piece comes.
        clearBox();
        for (int i = 0; i < kPerBox; ++i) manager()->addCandyOne();
        for (const auto& c : manager()->getVectorCandys()) {
            items += isItemType(c->getiType());
            candies += isCandyType(c->getiType());
        }
    }
    // An item comes on top of the candy and does not replace it, so the number of candies is exact
    // although the number of items is drawn.
    EXPECT_EQ(candies, kDrops) << "every drop brings one candy";
    // The mean is about 990 and the deviation about 30.7, so the counts accepted run from 868 to
    // 1112.
    const double mean = kDrops * 5.0 / 101, sd = std::sqrt(mean * (1 - 5.0 / 101));
    EXPECT_GT(items, mean - 4 * sd);
    EXPECT_LT(items, mean + 4 * sd);
}

// The colour bomb's colour is the one the box holds most of; a tie goes to the lower colour,
// whichever comes first in the box.
TEST_F(SkillsItems, TheColourBombBreaksATieForTheLowerColour) {
    struct Case {
        const char* name;
        std::vector<unsigned> colours;  // laid in this order along the floor
        // The colour that must vanish. In the last case colour 2 lies three times against two of 0
        // and one of 4, so the number decides and not the lower colour.
        unsigned pops;
    } cases[] = {
        {"the lower laid first", {1, 1, 1, 3, 3, 3}, 1},
        {"the higher laid first", {3, 3, 3, 1, 1, 1}, 1},
        {"three ways, mixed", {4, 2, 0, 4, 2, 0}, 0},
        {"no tie: the most, though higher", {0, 2, 2, 0, 2, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        play();
        clearBox();
        // References are held because holds() is asked about popped pieces too, and a new piece
        // could otherwise take the address of one. The 110 between neighbours keeps even equal
        // colours from touching.
        std::vector<engine::RefPtr<Candy>> laid;
        for (std::size_t i = 0; i < c.colours.size(); ++i)
            laid.emplace_back(put(c.colours[i], {60.0f + 110 * float(i), kFloorY}));
        engine::RefPtr<Candy> bomb = put(kTypeColorBomb, {360, 700});
        tick(1);
        tap(bomb->getPosition());
        // Checks every piece laid: those of the winning colour must be gone, and all the others
        // must still be there.
        for (std::size_t i = 0; i < laid.size(); ++i)
            EXPECT_EQ(manager()->holds(laid[i].get()), c.colours[i] != c.pops)
                << "colour " << c.colours[i] << " at " << i;
        TearDown();
    }
}
