// The game scene played tick by tick: taps, pops, points, the bar, the end, pause and restart.
#include <algorithm>
#include <set>

#include "data/Language.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "gameplay/GameHarness.h"
#include "gameplay/GameRules.h"

using engine::Vec2;
using gamerules::kDropLineY;

namespace {

// Comes to 207. The 45 is half of the 90 by which the tests space neighbouring pieces, so the
// lower edge of such a piece stands at 162.
constexpr float kFloorY = 162 + 45;  // a piece resting on the floor

struct Snapshot {
    std::set<const Candy*> pieces;
    // Held so that no piece made later can take the place of one popped since.
    std::vector<engine::RefPtr<Candy>> alive;
    static Snapshot take() {
        Snapshot s;
        for (const auto& c : CandyManager::getInstance()->getVectorCandys()) {
            s.pieces.insert(c.get());
            s.alive.push_back(c);
        }
        return s;
    }
};

// Tells pieces apart by address alone, which works only while the snapshot exists and holds its
// references. The result follows the order of the manager's list.
std::vector<Candy*> newPieces(const Snapshot& before) {
    std::vector<Candy*> out;
    for (const auto& c : CandyManager::getInstance()->getVectorCandys())
        if (!before.pieces.count(c.get())) out.push_back(c.get());
    return out;
}

// Score labels on their way: digit strips at the labels' z that are not the scoreboard's own.
std::vector<engine::Node*> flyingLabelNodes(LayerGame* layer) {
    // A label counts as flying only while it runs an action and is away from the scoreboard's
    // position, so one that has arrived drops out even if it is still a child of the layer.
    std::vector<engine::Node*> out;
    for (const auto& c : layer->getChildren())
        if (c->getLocalZOrder() == 1002 && dynamic_cast<engine::LabelAtlas*>(c.get()) &&
            c->getNumberOfRunningActions() > 0 &&
            c->getPosition() != layer->getScoreBoardPosition())
            out.push_back(c.get());
    return out;
}
int flyingLabels(LayerGame* layer) {
    return int(flyingLabelNodes(layer).size());
}

// Compares texture pointers, relying on the cache to hand out one texture per file. Only direct
// children of the layer are looked at, and candies are passed over although they are sprites too.
bool showsPicture(LayerGame* layer, const char* file) {
    engine::Texture* t = engine::TextureCache::getInstance().addImage(file);
    for (const auto& c : layer->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(c.get());
        if (s && !dynamic_cast<Candy*>(s) && s->getTexture() == t) return true;
    }
    return false;
}

}  // namespace

// Tests that loop over modes or cases call SetUp() and TearDown() themselves, so that each round
// starts from a newly set up world. GoogleTest also calls both around the whole test body, so the
// first round is set up twice.
class GameScenario : public GameHarness {};

// --- the typical event -------------------------------------------------------------------------

TEST_F(GameScenario, AGroupPopsScoresOneSecondLaterAndRefillsInLevelModeOnly) {
    for (uint32_t mode : {uint32_t(LayerGame::kModeLevel), uint32_t(LayerGame::kModeEndless)}) {
        SCOPED_TRACE(mode == LayerGame::kModeLevel ? "level" : "endless");
        SetUp();
        LayerGame* layer = start(mode, 0);
        ASSERT_NE(layer, nullptr);
        manager()->setiCDTimeBorn(100000);  // no endless batch in the way
        clearBox();
        const int n = 4;
        // The four stand at x = 100, 190, 280 and 370, each touching the next. The piece of
        // another type at 600 is out of reach and must survive the pop.
        for (int i = 0; i < n; ++i) put(1, {100.0f + 90 * i, kFloorY});
        put(2, {600, kFloorY});
        tick(30);
        audio()->clear();
        uint64_t syncs = store().syncCount();
        const char* bestKey =
            mode == LayerGame::kModeLevel ? "pass_score_0" : "noend_highest_score";
        int bestBefore = store().getIntegerForKey(bestKey, 0);
        // Taken after the pieces have settled and right before the tap, so whatever is new
        // afterwards was dropped by the pop itself.
        Snapshot before = Snapshot::take();
        int particlesBefore = countChildren<engine::ParticleSystem>(layer);

        tap(manager()->getVectorCandys()[1]->getPosition());

        // The pieces now in the box less the new ones are the survivors: of the five laid, four
        // pop and one stays. Counting this way works in both modes, whether or not a refill came.
        EXPECT_EQ(manager()->sizeOfVectorCandys() - int(newPieces(before).size()), 1);
        EXPECT_EQ(countChildren<engine::ParticleSystem>(layer) - particlesBefore, n);
        EXPECT_EQ(countEffect(16), n);
        EXPECT_EQ(flyingLabels(layer), n);
        int candiesDropped = 0;
        for (Candy* c : newPieces(before)) {
            // The tick that delivers the tap goes on to a physics step, so a dropped piece may
            // already have sunk a little; the 2 units allow for that.
            EXPECT_GE(c->getPosition().y, kDropLineY - 2);
            // Only candy types are counted, because other kinds of piece may drop too. In level
            // mode the four popped candies bring five new ones, in endless mode none.
            candiesDropped += gamerules::isCandyType(c->getiType());
        }
        EXPECT_EQ(candiesDropped, mode == LayerGame::kModeLevel ? n + 1 : 0);

        // tap() has already spent one tick, so this makes 59 since the pop, one short of a second
        // at 60 ticks a second. The three ticks that follow bring it to 62, by when 4 x 50 = 200
        // points must be in.
        tick(58);
        EXPECT_EQ(manager()->getiScoreTotal(), 0u) << "points count only when the labels land";
        tick(3);
        EXPECT_EQ(manager()->getiScoreTotal(), uint32_t(50 * n));
        EXPECT_EQ(flyingLabels(layer), 0);
        EXPECT_EQ(store().getIntegerForKey(bestKey, 0), std::max(bestBefore, 50 * n));
        if (bestBefore < 50 * n) {
            // The harness calls flushPending() once a tick, so four labels landing together must
            // cost one sync, not one each.
            EXPECT_EQ(store().syncCount(), syncs + 1) << "one flush for all";
        }
        TearDown();
    }
}

TEST_F(GameScenario, ASmallGroupIsAMiss) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    put(2, {300, kFloorY});
    put(2, {390, kFloorY});
    tick(10);
    audio()->clear();
    tap(manager()->getVectorCandys()[0]->getPosition());
    // Order matters here: effect 8 comes first, then exactly one of 13, 14 and 15. Two entries in
    // all also means that no pop sound (16) was played.
    std::vector<int> ids = effectIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 8);
    EXPECT_TRUE(ids[1] == 13 || ids[1] == 14 || ids[1] == 15) << ids[1];
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 2);
    EXPECT_TRUE(showsPicture(layer, "images/game/txt_miss.png"));
    // The notice appears in the tick of the tap and lasts 0.4 s, which is 24 ticks. Twenty ticks
    // later it must still be there, and five after that it must be gone.
    tick(20);
    EXPECT_TRUE(showsPicture(layer, "images/game/txt_miss.png"));
    tick(5);
    EXPECT_FALSE(showsPicture(layer, "images/game/txt_miss.png")) << "gone after 0.4 s";
    // Longer than the one second a label flies, so a label sent off by mistake would have landed
    // and scored by now.
    tick(60);
    EXPECT_EQ(manager()->getiScoreTotal(), 0u);
    EXPECT_EQ(flyingLabels(layer), 0);
}

TEST_F(GameScenario, GroupSearchUsesThePositionsAtTheTap) {
    struct Case {
        const char* what;
        std::vector<Vec2> at;  // all of type 3, tapped: the first
        int pops;
    };
    // The limit for touching lies between 92.0 and 92.5. These coordinates are whole or half
    // numbers, which a float holds exactly, so rounding does not blur the distances. In the chain,
    // C is reached only through B, since 180 is far beyond the limit.
    const Case cases[] = {
        {"92.0 apart touch", {{200, 600}, {292, 600}, {384, 600}}, 3},
        {"92.5 apart do not", {{200, 600}, {292.5f, 600}, {385, 600}}, 0},
        {"chain A-B-C, A and C 180 apart", {{200, 600}, {290, 600}, {380, 600}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        start(LayerGame::kModeLevel, 0);
        clearBox();
        for (Vec2 p : c.at) put(3, p);
        // Input comes before the physics step of a tick: the search sees these exact places.
        tap(c.at.front());
        EXPECT_EQ(countEffect(16), c.pops);
        TearDown();
    }
}

// --- the start and the clock -----------------------------------------------------------------

TEST_F(GameScenario, ReadyGoTakesOnePointOneSecondsAndTapsWaitForIt) {
    // The scene is opened by hand because start() would tick on until the game is in play, past
    // the sign this test watches.
    GameManager::getInstance()->setiGameMode(LayerGame::kModeLevel);
    GameManager::getInstance()->setiPassIndex(0);
    engine::Scene* scene = LayerGame::createScene();
    director().runWithScene(scene);
    LayerGame* layer = layerOf(scene);
    int guard = 0;
    while (layer->getGameState() != LayerGame::kStateReadyGo && guard++ < 600) tick();
    ASSERT_EQ(layer->getGameState(), uint32_t(LayerGame::kStateReadyGo));
    EXPECT_EQ(countEffect(17), 1);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 36);

    // A group laid for the tap: during the sign it must not pop.
    put(4, {300, 1000});
    put(4, {390, 1000});
    put(4, {480, 1000});
    // Queued rather than sent with tap(), which would spend a tick of its own. The touch is
    // delivered in the first tick of the loop below, so the count covers the whole sign: 66 ticks
    // at 60 a second are 1.1 s.
    queueTap({300, 1000});
    int ticks = 0;
    while (layer->getGameState() == LayerGame::kStateReadyGo && ticks < 600) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 66);
    EXPECT_EQ(countEffect(16), 0);
    EXPECT_EQ(layer->getChildByTag(LayerGame::kTagReadyGo), nullptr);
    EXPECT_FLOAT_EQ(layer->getTimeBarPercentage(), 100.0f) << "the bar waits for the sign";
}

TEST_F(GameScenario, TheBarDrainsOverTheLevelsTimeAndALostLevelSaysSo) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    ASSERT_EQ(layer->getiTimeLimit(), 60u);
    audio()->clear();
    int ticks = 0;
    // The bound of 5000 lies well above the 3600 ticks expected, so a bar that stopped draining
    // fails the test instead of hanging it.
    while (layer->getGameState() == LayerGame::kStatePlaying && ticks < 5000) {
        tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 60 * 60, 1);
    // One more tick is allowed between the game leaving the playing state and the result being
    // decided.
    tick();
    EXPECT_TRUE(layer->isResultDecided());
    EXPECT_FALSE(layer->isLevelWon());
    // A lost level plays one of two effects, 9 or 10, so the test takes the sum and leaves open
    // which.
    EXPECT_EQ(countEffect(9) + countEffect(10), 1);
    EXPECT_EQ(store().getIntegerForKey("levelNum", 0), 0);
    EXPECT_EQ(store().getIntegerForKey("level_star_0", 0), 0);
}

TEST_F(GameScenario, StarsAtTheThresholdsAndTheKeysAWinWrites) {
    // timesAim multiplies the level's aim to give the final score. The saved values are put in the
    // store beforehand; stars is what this game earns, while keptStars and levelNum are what the
    // store holds afterwards.
    struct Case {
        float timesAim;
        int savedStars, savedLevelNum;
        int stars, keptStars, levelNum;
    };
    const Case cases[] = {
        {1.0f, 0, 0, 1, 1, 1}, {1.5f, 0, 0, 2, 2, 1},
        {2.0f, 0, 0, 3, 3, 1}, {1.0f, 3, 0, 1, 3, 1},  // stars never go down
        {2.0f, 1, 7, 3, 3, 7},                         // an older level: "levelNum" stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timesAim);
        SetUp();
        // Written between SetUp() and start(), so that the game opens with this progress already
        // in the store.
        store().setIntegerForKey("level_star_0", c.savedStars);
        store().setIntegerForKey("levelNum", c.savedLevelNum);
        LayerGame* layer = start(LayerGame::kModeLevel, 0);
        audio()->clear();
        manager()->setiScoreTotal(uint32_t(float(layer->getiPassAimScore()) * c.timesAim));
        // With 60 seconds on the clock, one tick drains 100 / 3600, about 0.028 percent. A bar set
        // to 0.001 is therefore empty at the next tick, which ends the game without playing it
        // through.
        layer->setTimeBarPercentage(0.001f);
        tick(2);
        ASSERT_TRUE(layer->isResultDecided());
        EXPECT_TRUE(layer->isLevelWon());
        EXPECT_EQ(layer->getStars(), c.stars);
        EXPECT_EQ(store().getIntegerForKey("level_star_0", 0), c.keptStars);
        EXPECT_EQ(store().getIntegerForKey("levelNum", 0), c.levelNum);
        EXPECT_EQ(countEffect(21), 1);
        TearDown();
    }
}

TEST_F(GameScenario, TheResultWaitsForTheLabelsInFlightAndTapsStopWithTheBar) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
    // Three touching pieces of one type, stacked at y = 207, 297 and 387. They would pop if taps
    // still counted, so their staying shows that the tap was refused and not merely a miss.
    put(1, {600, kFloorY});
    put(1, {600, kFloorY + 90});
    put(1, {600, kFloorY + 180});
    tick(20);
    // Sets the score 100 short of the aim. The three labels bring 150, which ends 50 above it, so
    // the level is won only if the result waits for them.
    manager()->setiScoreTotal(layer->getiPassAimScore() - 100);
    tap(manager()->getVectorCandys()[0]->getPosition());
    layer->setTimeBarPercentage(0.001f);
    tick();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStateOver));
    EXPECT_FALSE(layer->isResultDecided()) << "three labels are still flying";
    // The bar is empty: this group stays.
    int before = manager()->sizeOfVectorCandys();
    tap({600, kFloorY});
    // Compared with a count taken just before the tap, not with a fixed number, because the first
    // pop has already dropped new candies into the box.
    EXPECT_EQ(manager()->sizeOfVectorCandys(), before);
    // Outlasts the labels' flight of about 60 ticks, after which nothing holds the result back.
    tick(70);
    ASSERT_TRUE(layer->isResultDecided());
    EXPECT_EQ(layer->getiPassTotalScore(), layer->getiPassAimScore() + 50);
    EXPECT_TRUE(layer->isLevelWon()) << "the labels that landed made the aim";
}

// --- endless mode ------------------------------------------------------------------------------

TEST_F(GameScenario, EndlessEndsWithSeventyOnePiecesAndOneAtTheTopButNotWithSeventy) {
    // A topY of 0 stands for no piece at the top. pieces is the total, with the held one included.
    struct Case {
        const char* what;
        float topY;
        int pieces;
        bool ends;
    };
    // The rows vary one condition at a time: the game ends only with more than 70 pieces and one
    // of them at the top, and neither is enough alone.
    const Case cases[] = {
        {"70 pieces, one held at the lid", 1092, 70, false},
        {"71 pieces, one held at the lid", 1092, 71, true},
        {"71 pieces, one above the line", 1110, 71, true},
        {"71 pieces, none at the top", 0, 71, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LayerGame* layer = start(LayerGame::kModeEndless);
        manager()->setiCDTimeBorn(100000);
        clearBox();
        int placed = 0;
        if (c.topY > 0) {
            Candy* top = put(0, {360, c.topY});
            // A body that is not dynamic ignores gravity; otherwise the piece would fall away from
            // the top during the wait.
            top->getPhysicsBody()->setDynamic(false);  // a heap that holds it up there
            ++placed;
        }
        // Fills rows of eight from x = 45 to 675. Even the ninth row is laid at y = 927, well
        // under 1092, so only the held piece is at the top. Neighbours in a row or column differ
        // in type; equal ones meet on the diagonal, about 127 apart, too far to touch.
        for (int j = 0; placed < c.pieces; ++j)
            for (int i = 0; i < 8 && placed < c.pieces; ++i, ++placed)
                put(unsigned((i + j) % 5), {45.0f + 90 * i, kFloorY + 90 * j});
        // The cases that must not end get the same wait as those that must, a few ticks past
        // kFullBoxTicks.
        tick(gamerules::kFullBoxTicks + 5);
        EXPECT_EQ(layer->getGameState() == LayerGame::kStateOver, c.ends);
        TearDown();
    }
}

TEST_F(GameScenario, EndlessDropsFiveEveryHundredTicks) {
    start(LayerGame::kModeEndless);
    manager()->setiCDTimeBorn(100);
    int before = manager()->sizeOfVectorCandys();
    // Stops one tick short: a countdown of 100 must let 99 ticks pass without a drop and release
    // the batch in the next.
    tick(99);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), before);
    tick();
    EXPECT_GE(manager()->sizeOfVectorCandys(), before + 5);  // plus the items that came along
    // In the tick of the drop the counter is already back at 100, ready for the next batch.
    EXPECT_EQ(manager()->getiCDTimeBorn(), 100);
}

// --- pause -------------------------------------------------------------------------------------

TEST_F(GameScenario, PauseFreezesTheBarTheLabelsAndThePhysicsUntilResumed) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
    // Hung in mid-air so that it is still falling when the pause comes; its position shows whether
    // the physics stands still.
    Candy* falling = put(1, {600, 900});
    tick(5);
    tap({200, kFloorY});
    // Leaves the labels about 11 ticks into a flight of some 60, so the pause catches them under
    // way.
    tick(10);
    tap({640, 80});  // the pause button
    ASSERT_EQ(layer->getGameState(), uint32_t(LayerGame::kStatePaused));
    EXPECT_EQ(countEffect(3), 1);
    float bar = layer->getTimeBarPercentage();
    Vec2 fall = falling->getPosition();
    std::vector<Vec2> labels;
    for (engine::Node* l : flyingLabelNodes(layer)) labels.push_back(l->getPosition());
    // Without this the later comparison could pass on two empty lists.
    ASSERT_EQ(labels.size(), 3u);

    tap({400, 400});
    // Two seconds, twice the labels' flight: had they gone on moving, they would have landed and
    // scored.
    tick(120);
    // Exact equality is meant, for floats too: a paused game may not advance by even a fraction of
    // a step.
    EXPECT_EQ(layer->getTimeBarPercentage(), bar);
    EXPECT_EQ(falling->getPosition(), fall);
    EXPECT_EQ(manager()->getiScoreTotal(), 0u);
    std::vector<Vec2> still;
    for (engine::Node* l : flyingLabelNodes(layer)) still.push_back(l->getPosition());
    EXPECT_EQ(still, labels);

    layer->resumeGame();
    // The labels had most of their way behind the pause still to go; 60 more ticks finish it, and
    // 3 x 50 = 150 points arrive.
    tick(60);
    EXPECT_LT(layer->getTimeBarPercentage(), bar);
    EXPECT_LT(falling->getPosition().y, fall.y);
    EXPECT_EQ(manager()->getiScoreTotal(), 150u);
}

TEST_F(GameScenario, PauseAndResumeOnlyFromTheirStates) {
    GameManager::getInstance()->setiGameMode(LayerGame::kModeLevel);
    GameManager::getInstance()->setiPassIndex(0);
    engine::Scene* scene = LayerGame::createScene();
    director().runWithScene(scene);
    LayerGame* layer = layerOf(scene);
    while (layer->getGameState() != LayerGame::kStateReadyGo) tick();
    layer->pauseGame();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStatePaused))
        << "at once, during the sign";
    // As long as the whole sign lasts. If the sign ran on behind the pause, its end would change
    // the state here.
    tick(66);
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStatePaused));
    // Resuming goes back to the state the pause interrupted, here the sign, and not straight into
    // play.
    layer->resumeGame();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStateReadyGo)) << "back to the sign";
    for (int i = 0; i < 120 && layer->getGameState() == LayerGame::kStateReadyGo; ++i) tick();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStatePlaying));
    // Resuming a game that is not paused has to leave its state alone.
    layer->resumeGame();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStatePlaying));
    layer->setTimeBarPercentage(0.001f);
    tick(2);
    // Once the game is over the pause must not take, or the resume after it could bring a finished
    // game back to life.
    layer->pauseGame();
    layer->resumeGame();
    EXPECT_EQ(layer->getGameState(), uint32_t(LayerGame::kStateOver));
}

TEST_F(GameScenario, EndlessPauseHoldsTheBatchCountdown) {
    LayerGame* layer = start(LayerGame::kModeEndless);
    // The 200 ticks below are four times this countdown, so if it ran during the pause, a batch
    // would drop and both checks would fail.
    manager()->setiCDTimeBorn(50);
    layer->pauseGame();
    int before = manager()->sizeOfVectorCandys();
    tick(200);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), before);
    EXPECT_EQ(manager()->getiCDTimeBorn(), 50);
}

// --- one game after another --------------------------------------------------------------------

TEST_F(GameScenario, ARestartKeepsTheNewScenesPieces) {
    LayerGame* first = start(LayerGame::kModeLevel, 0);
    ASSERT_NE(first, nullptr);
    // Keeps the first layer alive after its scene has been replaced, because its pointer is handed
    // to the manager again at the end.
    engine::RefPtr<LayerGame> keepFirst(first);
    // The second scene is built while the first is still running, and during the fade the two
    // overlap. The manager is shared by both, so the old scene's exit could empty the box the new
    // one has filled.
    engine::Scene* next = LayerGame::createScene();
    director().replaceScene(engine::TransitionFade::create(0.5f, next));
    LayerGame* second = layerOf(next);
    for (int i = 0; i < 600 && second->getGameState() != LayerGame::kStatePlaying; ++i) tick();
    ASSERT_EQ(second->getGameState(), uint32_t(LayerGame::kStatePlaying));
    EXPECT_EQ(manager()->getLayer(), second);
    ASSERT_EQ(manager()->sizeOfVectorCandys(), 36);
    // Each of the 36 opening pieces must be a child of the new layer; the count alone would not
    // show pieces left over from the old one.
    for (const auto& c : manager()->getVectorCandys()) EXPECT_EQ(c->getParent(), second);
    // Were the old scene to leave only now, it would still not take the new pieces with it.
    manager()->releaseLayer(keepFirst.get());
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 36);
    EXPECT_EQ(manager()->getLayer(), second);
}

TEST_F(GameScenario, LandedLabelsFlyAgainWithTheNextPopsPoints) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    // A gold coin pops alone, without a group, and sends one label worth 200 points. That gives
    // the later pops a used label whose old text differs from theirs.
    put(gamerules::kTypeGoldCoin, {200, kFloorY});
    tick(5);
    tap({200, kFloorY});
    ASSERT_EQ(flyingLabels(layer), 1);
    tick(61);
    ASSERT_EQ(manager()->getiScoreTotal(), 200u);
    EXPECT_EQ(flyingLabels(layer), 0);

    // Two pops in a row: the second takes the labels the first has just landed.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
        tick(5);
        tap({290, kFloorY});
        std::vector<engine::Node*> labels = flyingLabelNodes(layer);
        ASSERT_EQ(labels.size(), 3u);
        for (engine::Node* l : labels) {
            // A label taken over from the coin must show the new points and no trace of its 200,
            // and be back at full size.
            EXPECT_EQ(static_cast<engine::LabelAtlas*>(l)->getString(), "50");
            EXPECT_EQ(l->getScale(), 1.0f);
        }
        tick(61);
        // The coin's 200 stay in the total: 350 after the first round, 500 after the second.
        EXPECT_EQ(manager()->getiScoreTotal(), uint32_t(200 + 150 * round));
        EXPECT_EQ(flyingLabels(layer), 0);
    }
}

TEST_F(GameScenario, TheLastLabelsOfAGameDoNotCountInTheNext) {
    start(LayerGame::kModeLevel, 0);
    clearBox();
    for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
    tick(5);
    tap({200, kFloorY});
    // Makes sure there are 150 points on their way when the scene changes; otherwise the zeros at
    // the end would prove nothing.
    ASSERT_EQ(countEffect(16), 3);
    GameManager::getInstance()->setiPassIndex(1);  // "next level" while the labels fly
    engine::Scene* next = LayerGame::createScene();
    director().replaceScene(next);
    LayerGame* second = layerOf(next);
    for (int i = 0; i < 600 && second->getGameState() != LayerGame::kStatePlaying; ++i) tick();
    // Half as long again as a label flies, so any that outlived the change of scene would have
    // landed. The score and the records of both levels are then checked for zero.
    tick(90);
    EXPECT_EQ(manager()->getiScoreTotal(), 0u);
    EXPECT_EQ(store().getIntegerForKey("pass_score_0", 0), 0);
    EXPECT_EQ(store().getIntegerForKey("pass_score_1", 0), 0);
}

// The guard behind the test above. No flow of scenes reaches it: the old scene's exit lets the
// manager go and its clean-up stops the labels before any lands. So the next game takes the
// manager here while the old game still runs and its labels still fly, as a scene change that
// did not stop them would; what they carry then counts for nobody.
TEST_F(GameScenario, LabelsStillFlyingWhenAnotherGameTakesTheManagerCountForNobody) {
    LayerGame* first = start(LayerGame::kModeLevel, 0);
    ASSERT_NE(first, nullptr);
    clearBox();
    for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
    tick(5);
    tap({200, kFloorY});
    ASSERT_EQ(flyingLabels(first), 3);
    // This scene is not given to the director, so the test's own reference keeps it alive through
    // the ticks below.
    engine::RefPtr<engine::Scene> next = LayerGame::createScene();
    LayerGame* second = layerOf(next.get());
    manager()->setLayer(second);
    tick(70);
    // Shows that the labels finished their flight. The zero score then comes from the change of
    // owner and not from labels that were stopped.
    EXPECT_EQ(flyingLabels(first), 0) << "the labels did land";
    EXPECT_EQ(manager()->getiScoreTotal(), 0u);
    EXPECT_EQ(store().getIntegerForKey("pass_score_0", 0), 0);
    // The manager outlives this test, so it lets go of the second layer before the reference to
    // that layer's scene runs out.
    manager()->releaseLayer(second);
}

// --- bad input ---------------------------------------------------------------------------------

TEST_F(GameScenario, BadInputPopsAndScoresNothingTwice) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    for (int i = 0; i < 5; ++i) put(2, {100.0f + 90 * i, kFloorY});
    put(1, {600, kFloorY});
    tick(10);
    audio()->clear();

    // Taps on no piece: the HUD, the empty air, off the screen.
    for (Vec2 p : {Vec2{360, 1200}, Vec2{360, 800}, Vec2{-50, -50}, Vec2{5000, 5000}}) tap(p);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 6);
    // A tap on empty space is not even a miss: neither the miss sound nor any other effect may
    // play.
    EXPECT_TRUE(effectIds().empty());

    // Every piece of the group tapped by its own finger in one tick, twice over.
    int id = 1;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i) queueTap({100.0f + 90 * i, kFloorY}, id++);
    tick();
    // Ten touches with ten different ids arrive in a single tick. The first pops the whole group,
    // and the other nine must find nothing left: five pops, not ten, and 5 x 50 = 250 points.
    EXPECT_EQ(countEffect(16), 5);
    tick(70);
    EXPECT_EQ(manager()->getiScoreTotal(), 250u);
    EXPECT_GT(layer->getposTouch().x, 0.0f);
}

TEST_F(GameScenario, TapsInAPausedOrFinishedGameDoNothing) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    clearBox();
    for (int i = 0; i < 3; ++i) put(0, {200.0f + 90 * i, kFloorY});
    tick(5);
    layer->pauseGame();
    tap({200, kFloorY});
    // The group is whole and would pop in play, so a count of 3 means the pause refused the tap.
    // The same group is tried again after the bar has run out.
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 3);
    layer->resumeGame();
    layer->setTimeBarPercentage(0.001f);
    tick(2);
    tap({200, kFloorY});
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 3);
    EXPECT_EQ(countEffect(16), 0);
}

// --- the level record and the device -------------------------------------------------------------

TEST_F(GameScenario, ALevelWithoutARecordDoesNotOpen) {
    GameManager::getInstance()->setiGameMode(LayerGame::kModeLevel);
    GameManager::getInstance()->setiPassIndex(45);
    // Clears older lines first, so that a 45 found in the log comes from this attempt.
    engine::clearRecentLogLines();
    EXPECT_EQ(LayerGame::createScene(), nullptr);
    bool logged = false;
    for (const std::string& l : engine::recentLogLines())
        logged |= l.find("45") != std::string::npos;
    EXPECT_TRUE(logged);
    GameManager::getInstance()->setiGameMode(0);
    EXPECT_EQ(LayerGame::createScene(), nullptr);
}

TEST_F(GameScenario, ALevelWithoutTimeDoesNotOpenAndColoursStayInRange) {
    // Odd records beside the real levels, read through the same XML loader (again after each
    // start over, which puts the tables back).
    const char xml[] =
        "<Root><Data><P_Id>90</P_Id><P_ScoreAim>100</P_ScoreAim><P_Time>0</P_Time>"
        "<P_CandyType>3</P_CandyType></Data>"
        "<Data><P_Id>91</P_Id><P_ScoreAim>100</P_ScoreAim><P_Time>30</P_Time>"
        "<P_CandyType>9</P_CandyType></Data>"
        "<Data><P_Id>92</P_Id><P_ScoreAim>100</P_ScoreAim><P_Time>30</P_Time>"
        "<P_CandyType>0</P_CandyType></Data></Root>";
    // The length leaves out the zero byte that ends the string literal.
    auto addOddLevels = [&] { DataManager::getInstance()->initConfPassXml(xml, sizeof xml - 1); };
    addOddLevels();
    GameManager::getInstance()->setiGameMode(LayerGame::kModeLevel);
    GameManager::getInstance()->setiPassIndex(90);
    EXPECT_EQ(LayerGame::createScene(), nullptr);

    struct Case {
        uint32_t level;
        std::set<unsigned> colours;
    };
    // A count of 9 is cut to the five candy types 0 to 4, and a count of 0 is raised to one, which
    // leaves type 0 alone.
    for (const Case& c : {Case{91, {0, 1, 2, 3, 4}}, Case{92, {0}}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        addOddLevels();
        engine::clearRecentLogLines();
        LayerGame* layer = start(LayerGame::kModeLevel, c.level);
        ASSERT_NE(layer, nullptr);
        int clampLines = 0;
        for (const std::string& l : engine::recentLogLines())
            clampLines += l.find("clamped") != std::string::npos;
        EXPECT_EQ(clampLines, 1) << "logged once, not per candy";
        std::set<unsigned> seen;
        // The set must match exactly, not just stay in range, so 200 pieces are added to give each
        // permitted colour ample chance to turn up.
        for (int i = 0; i < 200; ++i) seen.insert(manager()->addCandy({360, 700})->getiType());
        EXPECT_EQ(seen, c.colours);
        TearDown();
    }
}

TEST_F(GameScenario, TiltSamplesSteerTheGravity) {
    LayerGame* layer = start(LayerGame::kModeEndless);
    EXPECT_EQ(layer->getPhyWorld()->getGravity(), (Vec2{0, -898}));
    director().queueAcceleration(0.5, -1.0, 0);
    tick();
    // A sample of (0.5, -1.0) becomes a gravity of (5, -10), ten times its values. It replaces the
    // starting (0, -898) and is not added to it.
    EXPECT_NEAR(layer->getPhyWorld()->getGravity().x, 5.0f, 1e-4);
    EXPECT_NEAR(layer->getPhyWorld()->getGravity().y, -10.0f, 1e-4);
}

// --- a jammed box and a missed tap ---------------------------------------------------------------

namespace {

// Keeps the order of the manager's list, so an index found in this copy also names the piece in
// the list, as long as no tick or tap comes between.
std::vector<gamerules::PieceAt> boxNow() {
    std::vector<gamerules::PieceAt> p;
    for (const auto& c : CandyManager::getInstance()->getVectorCandys())
        p.push_back({c->getPosition(), c->getiType()});
    return p;
}

// Looks the text up through Language instead of spelling it out, so the check holds in whichever
// language is set.
bool showsNothingToPop(LayerGame* layer) {
    for (const auto& c : layer->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get());
            l && l->getString() == Language::text(gamerules::kNothingToPopKey))
            return true;
    return false;
}

}  // namespace

TEST_F(GameScenario, AJammedBoxSaysSoAndOffersAPopWithinASecond) {
    for (uint32_t mode : {uint32_t(LayerGame::kModeLevel), uint32_t(LayerGame::kModeEndless)}) {
        SCOPED_TRACE(mode == LayerGame::kModeLevel ? "level" : "endless");
        SetUp();
        LayerGame* layer = start(mode, 0);
        ASSERT_NE(layer, nullptr);
        manager()->setiCDTimeBorn(100000);
        clearBox();
        // Seven candies in a row, the colours taking turns: each touches two of the other colour.
        for (int i = 0; i < 7; ++i) put(unsigned(i % 2), {90.0f + 90 * i, kFloorY});
        // The types run 0 1 0 1 0 1 0, so touching neighbours differ and no group reaches three.
        // If something could pop already, the loop below would end at once and test nothing.
        ASSERT_FALSE(gamerules::anyPop(boxNow()));
        int ticks = 0;
        while (!gamerules::anyPop(boxNow()) && ticks < 60) {
            tick();
            ++ticks;
        }
        EXPECT_TRUE(gamerules::anyPop(boxNow())) << "within a second";
        EXPECT_TRUE(showsNothingToPop(layer));
        EXPECT_EQ(manager()->sizeOfVectorCandys(), 7) << "two pieces change colour, none is added";
        // The box settles and the group that appeared pops.
        tick(5);
        audio()->clear();
        std::vector<gamerules::PieceAt> now = boxNow();
        // Stays 0 if no group of three is found; the size check below then fails. If several
        // pieces qualify, the last one is taken, and any member finds the whole group.
        std::size_t centre = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (gamerules::findGroup(now, i).size() >= 3) centre = i;
        const int groupSize = int(gamerules::findGroup(now, centre).size());
        EXPECT_GE(groupSize, 3);
        tap(manager()->getVectorCandys()[centre]->getPosition());
        EXPECT_EQ(countEffect(16), groupSize);
        TearDown();
    }
}

TEST_F(GameScenario, AMissLocksTapsOnPiecesForHalfASecond) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    ASSERT_NE(layer, nullptr);
    clearBox();
    for (int i = 0; i < 3; ++i) put(1, {100.0f + 90 * i, kFloorY});
    Candy* lone = put(2, {600, kFloorY});
    tick(30);
    audio()->clear();
    // Noted before the miss, so that both later taps go to the same point and only the lock can
    // make the difference between them.
    const Vec2 group = manager()->getVectorCandys()[1]->getPosition();

    tap(lone->getPosition());
    EXPECT_EQ(countEffect(8), 1) << "the miss, with its notice";
    EXPECT_TRUE(manager()->tapsLocked());
    tap(group);
    EXPECT_EQ(countEffect(16), 0) << "refused while the lock lasts";
    // Starts at 2 because the two taps above have each used up a tick since the lock began.
    int ticks = 2;
    while (manager()->tapsLocked() && ticks < 100) {
        tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, gamerules::kMissLockTicks, 1) << "half a second";
    tap(group);
    EXPECT_EQ(countEffect(16), 3);
}

TEST_F(GameScenario, TheMissNoticeStaysInsideTheScreenAtTheRightWall) {
    LayerGame* layer = start(LayerGame::kModeLevel, 0);
    ASSERT_NE(layer, nullptr);
    clearBox();
    // One unit more than half a piece from the right wall, as close as a piece can lie without
    // touching it.
    Candy* lone = put(2, {engine::kDesignWidth - 46, kFloorY});
    tick(30);
    tap(lone->getPosition());
    engine::Texture* miss =
        engine::TextureCache::getInstance().addImage("images/game/txt_miss.png");
    const engine::Sprite* notice = nullptr;
    for (const auto& c : layer->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->getTexture() == miss)
            notice = s;
    ASSERT_NE(notice, nullptr);
    const float w = notice->getContentSize().width;
    // Centred on a piece 46 from the wall, a notice wider than 92 would cross the screen's edge.
    // This check makes sure that the two below really put the shift to the test.
    EXPECT_GT(w, 2 * 46.0f) << "wide enough to have stood out";
    EXPECT_LE(notice->getPosition().x + w / 2, engine::kDesignWidth);
    EXPECT_GE(notice->getPosition().x - w / 2, 0.0f);
}
