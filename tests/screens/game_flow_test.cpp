// What follows play: the pause board, the board of a lost level, the result of a won one and the
// board at the end of an endless run, each over a real game scene.
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "data/SavedKeys.h"
#include "engine/scene/LabelAtlas.h"
#include "frame/ImageButton.h"
#include "frame/KeyFocus.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "screens/BoardLost.h"
#include "screens/BoardPause.h"
#include "screens/BoardRunOver.h"
#include "screens/GameFlow.h"
#include "screens/LayerGameOver.h"
#include "screens/ScreenHarness.h"

using engine::Vec2;

namespace {

// The tests tap fixed screen points instead of looking the buttons up, so a layout change that
// moves a button has to be matched here, or the tap lands on something else.
constexpr Vec2 kPauseButton{640, 80};
// The pause board's buttons, top to bottom.
constexpr Vec2 kPauseContinue{360, 700};
constexpr Vec2 kPauseRestart{360, 560};
constexpr Vec2 kPauseMenu{360, 420};
// The two-button boards: menu on the left, play again on the right.
constexpr Vec2 kBoardMenu{240, 390};
constexpr Vec2 kBoardAgain{480, 390};
// The result of a won level has its own layout: its continue sits at x 560, not at the 480 of the
// two-button boards.
constexpr Vec2 kResultContinue{560, 390};
// On the board, away from its buttons.
constexpr Vec2 kOnBoard{360, 880};

// Each test starts a real game, brings its end about through endLevel() or gameOver(), or pauses
// it, and then reads three things: overlays() for the board that opened, the running scene for
// where a button led, and effectCount(3) for the button clicks heard.
class GameFlowTest : public ScreenHarness {
protected:
    // Positions come in the order findAll meets the pieces, so comparing two lists shows a piece
    // that moved and also one that appeared, vanished or changed its place in the order.
    static std::vector<Vec2> piecePositions() {
        std::vector<Vec2> out;
        for (Candy* c : findAll<Candy>(director().getRunningScene()))
            out.push_back(c->getPosition());
        return out;
    }
    // Ends the level now with the given score.
    static void endLevel(LayerGame* game, uint32_t score) {
        // The score goes in first, so that it is already in place when the clock runs out and the
        // level is judged against its aim.
        CandyManager::getInstance()->setiScoreTotal(score);
        // The bar is left almost empty, not at zero, so the level ends through its own clock
        // during the ticks that follow.
        game->setTimeBarPercentage(0.001f);
        // The loop stops on the tick that decides the level. The cap of 300 ticks, five seconds at
        // 60 a second, turns a level that does not end into a failed assertion in the caller
        // instead of a hang.
        for (int i = 0; i < 300 && !game->isResultDecided(); ++i) tick();
        // Callers read overlays() straight after the return, so the board gets one more tick to
        // open once the result is decided.
        tick();
    }
    // The texts keep the order in which findAll meets the labels, and the tests rely on it: the
    // score of the game comes first, the aim or the best score second.
    static std::vector<std::string> numbersOn(engine::Node* board) {
        std::vector<std::string> out;
        for (engine::LabelAtlas* l : findAll<engine::LabelAtlas>(board))
            out.push_back(l->getString());
        return out;
    }
    // A button of the game's own, put just under the boards; it counts the clicks that reach it.
    static int* probeUnder(LayerGame* game, Vec2 at) {
        // The listener is a lambda without captures and can reach the counter only because it is
        // static. One counter serves all calls: a new probe sets it back to 0, and a pointer from
        // an earlier call then reads the new probe's count.
        static int clicks;
        clicks = 0;
        ImageButton* probe = ImageButton::create("images/game/btn_pause.png",
                                                 "images/game/btn_pause_s.png", nullptr);
        probe->setPosition(at);
        probe->addTouchEventListener(
            [](engine::Node*, engine::Touch*, engine::Event*) { ++clicks; }, game);
        // The probe has to be a child of the game, because the question is whether a touch passes
        // through a board to the nodes below it.
        game->addChild(probe, 19999);
        return &clicks;
    }
};

TEST_F(GameFlowTest, PauseBoardFreezesEverythingAndContinueGoesOnFromThere) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 0);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
    tick(60);  // let the heap fall a while

    // Clicks are compared with a count taken just before the tap, so sounds from the start of the
    // game do not matter.
    const int clicksBefore = effectCount(3);
    tap(kPauseButton);
    ASSERT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
    EXPECT_EQ(effectCount(3), clicksBefore + 1);

    // Above everything of the game, the dimming just under the board.
    engine::RefPtr<engine::Node> board = findFirst<BoardPause>(director().getRunningScene());
    ASSERT_TRUE(board);
    // Local orders only rank nodes under the same parent, so the shared parent is checked before
    // the orders of board and game are compared.
    EXPECT_EQ(board->getParent(), game->getParent());
    EXPECT_GT(board->getLocalZOrder(), game->getLocalZOrder());
    engine::Node* dim = board->getParent()->getChildByTag(kDimmingLayerTag);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), board->getLocalZOrder() - 1);

    const float bar = game->getTimeBarPercentage();
    const std::vector<Vec2> pieces = piecePositions();
    // Two empty lists would compare equal and prove nothing, so there must be pieces before the
    // frozen heap is checked.
    ASSERT_FALSE(pieces.empty());
    // Two seconds at 60 ticks a second: long enough for a clock or a falling piece that still ran
    // to show.
    tick(120);
    EXPECT_FLOAT_EQ(game->getTimeBarPercentage(), bar);
    EXPECT_EQ(piecePositions(), pieces);

    tap(kPauseContinue);
    EXPECT_TRUE(overlays().empty());
    // The reference taken above keeps the board alive after it is closed, so it can still be asked
    // for its parent; null means it was really taken out of the scene.
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(game->getParent()->getChildByTag(kDimmingLayerTag), nullptr);
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
    EXPECT_EQ(effectCount(3), clicksBefore + 2);
    tick(10);
    // The bar must be lower than at the pause, not just different. It had been draining for 60
    // ticks before, so a bar refilled on continue would still stand higher after only 10.
    EXPECT_LT(game->getTimeBarPercentage(), bar);
}

TEST_F(GameFlowTest, BackKeyOnThePauseBoardContinuesOnce) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 0);
    ASSERT_NE(game, nullptr);
    tap(kPauseButton);
    ASSERT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
    backKey();
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
    // A few more ticks show that the one key press was used up by the board: had it reached the
    // game as well, a second pause board would be open by now.
    tick(5);
    EXPECT_TRUE(overlays().empty());
}

TEST_F(GameFlowTest, PauseBoardRestartsTheSameLevelOrLeavesForTheMenu) {
    struct Case {
        const char* name;
        Vec2 button;
        unsigned scene;
    } cases[] = {
        {"restart", kPauseRestart, en_GameScene},
        {"menu", kPauseMenu, en_StartScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp before the body, and here it runs again for each case,
        // paired with the TearDown at the end of the loop. The harness therefore has to bear two
        // set-ups in a row at the start and two tear-downs in a row at the end.
        SetUp();
        // Held, so the game put in its place cannot pass for it by taking its address.
        engine::RefPtr<LayerGame> game = startGame(LayerGame::kModeLevel, 6);
        ASSERT_TRUE(game);
        tap(kPauseButton);
        tap(c.button);
        // The scene change takes time, so the running scene is read only after it has settled.
        settle();
        EXPECT_EQ(runningType(), c.scene);
        EXPECT_TRUE(overlays().empty());
        if (c.scene == en_GameScene) {
            LayerGame* again = gameIn(director().getRunningScene());
            ASSERT_NE(again, nullptr);
            EXPECT_NE(again, game.get());
            // Index 6 rather than 0, so that a restart which forgot the level and fell back to the
            // first one would be noticed.
            EXPECT_EQ(again->getiPassIndex(), 6u);
        }
        TearDown();
    }
}

TEST_F(GameFlowTest, ALostLevelShowsScoreAndAimAndRetriesTheSameIndex) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 3);
    ASSERT_NE(game, nullptr);
    const uint32_t aim = game->getiPassAimScore();
    // The test loses by scoring 100, which is a loss only while the aim of index 3 is higher; the
    // guard reports a changed aim here instead of in a puzzling later check.
    ASSERT_GT(aim, 100u);
    endLevel(game, 100);
    ASSERT_FALSE(game->isLevelWon());
    ASSERT_EQ(overlays(), std::vector<unsigned>{en_LostLevelBoard});
    BoardLost* board = findFirst<BoardLost>(director().getRunningScene());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(numbersOn(board), (std::vector<std::string>{"100", std::to_string(aim)}));

    const int clicks = effectCount(3);
    tap(kBoardAgain);
    // Counted before settle(), so sounds of the scene that comes next cannot blur the count.
    EXPECT_EQ(effectCount(3), clicks + 1);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_GameScene));
    LayerGame* again = gameIn(director().getRunningScene());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getiPassIndex(), 3u);
    // The index lives in two places, the new game and the GameManager, and a retry must leave both
    // at 3.
    EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), 3u);
}

TEST_F(GameFlowTest, AWonLevelOpensTheResultAndItsContinuePlaysTheNextLevel) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 4);
    ASSERT_NE(game, nullptr);
    // Twice the aim wins clearly; the gift test below shows that the same factor is worth three
    // stars.
    endLevel(game, game->getiPassAimScore() * 2);
    ASSERT_TRUE(game->isLevelWon());
    ASSERT_EQ(overlays(), std::vector<unsigned>{en_GameOverLayer});
    tick(90);  // the stars settle
    const int clicks = effectCount(3);
    tap(kResultContinue);
    EXPECT_EQ(effectCount(3), clicks);  // the result's buttons are silent
    settle();
    EXPECT_EQ(runningType(), unsigned(en_GameScene));
    LayerGame* next = gameIn(director().getRunningScene());
    ASSERT_NE(next, nullptr);
    // Won at index 4, so continue has to open index 5, in contrast to the lost board, whose button
    // keeps the index.
    EXPECT_EQ(next->getiPassIndex(), 5u);
}

TEST_F(GameFlowTest, TheResultShowsTheGiftOfALevelsFirstThreeStars) {
    struct Case {
        const char* name;
        // The gift depends on both numbers: 1 saved star and a score of twice the aim bring the
        // first three stars and the gift, 3 saved stars with the same score bring none, and a
        // score of just the aim earns one star and none either.
        int savedStars;
        uint32_t scoreTimesAim;
        bool gift;
    } cases[] = {
        {"first three stars", 1, 2, true},
        {"three stars again", 3, 2, false},
        {"one star", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Saved before the game starts and under the index the game is started with; stars of
        // another level would not affect the gift.
        store().setIntegerForKey(SavedKeys::levelStar(4), c.savedStars);
        LayerGame* game = startGame(LayerGame::kModeLevel, 4);
        ASSERT_NE(game, nullptr);
        endLevel(game, game->getiPassAimScore() * c.scoreTimesAim);
        LayerGameOver* result = findFirst<LayerGameOver>(director().getRunningScene());
        ASSERT_NE(result, nullptr);
        // The gift node is looked up by its tag, and its presence is compared with the expected
        // flag, so a gift too many fails just like a missing one.
        EXPECT_EQ(result->getChildByTag(LayerGameOver::kTagGift) != nullptr, c.gift);
        TearDown();
    }
}

// On the result, the lost board and the end-of-run board the back key does what the first
// button does: back to the start screen, silently, and the game below does not pause.
TEST_F(GameFlowTest, BackKeyOnAFinishedGamesBoardDoesWhatItsFirstButtonDoes) {
    struct Case {
        const char* name;
        uint32_t mode;
        bool won;
        unsigned overlay;
    } cases[] = {
        {"result of a won level", LayerGame::kModeLevel, true, en_GameOverLayer},
        {"a lost level", LayerGame::kModeLevel, false, en_LostLevelBoard},
        {"the end of a run", LayerGame::kModeEndless, false, en_EndlessEndBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LayerGame* game = startGame(c.mode, 4);
        ASSERT_NE(game, nullptr);
        if (c.mode == LayerGame::kModeEndless) {
            // A run is ended by calling gameOver() directly, with two ticks for its board to open,
            // while the level cases run out of time in endLevel().
            game->gameOver();
            tick(2);
        } else {
            // A score of 100 loses only while the aim of index 4 is above it; the check of the
            // overlay that follows would catch a lower aim.
            endLevel(game, c.won ? game->getiPassAimScore() * 2 : 100);
        }
        ASSERT_EQ(overlays(), std::vector<unsigned>{c.overlay});
        const int clicks = effectCount(3);
        backKey();
        // Looked at before settle(), because a pause board opened by mistake would be gone once
        // the scene has changed.
        for (unsigned o : overlays()) EXPECT_NE(o, unsigned(en_PauseBoard));
        settle();
        EXPECT_EQ(runningType(), unsigned(en_StartScene));
        EXPECT_EQ(effectCount(3), clicks);
        TearDown();
    }
}

TEST_F(GameFlowTest, TheEndOfARunShowsItsScoreAndTheBestAndStartsAnother) {
    // The best is saved before the run and lies well above the 4200 scored later, so the run
    // cannot replace it and the board has to show two different numbers.
    store().setIntegerForKey(SavedKeys::kNoendHighestScore, 51750);
    engine::RefPtr<LayerGame> game = startGame(LayerGame::kModeEndless);
    ASSERT_TRUE(game);
    CandyManager::getInstance()->setiScoreTotal(4200);
    game->gameOver();
    tick(2);
    ASSERT_EQ(overlays(), std::vector<unsigned>{en_EndlessEndBoard});
    BoardRunOver* board = findFirst<BoardRunOver>(director().getRunningScene());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(numbersOn(board), (std::vector<std::string>{"4200", "51750"}));

    tap(kBoardAgain);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_GameScene));
    LayerGame* again = gameIn(director().getRunningScene());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game.get());
    EXPECT_EQ(again->getiGameMode(), unsigned(LayerGame::kModeEndless));

    // The second run is ended at once, only to get another board on which the menu button can be
    // tried.
    again->gameOver();
    tick(2);
    tap(kBoardMenu);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_StartScene));
}

// The same key is sent twice and its meaning follows the state: in play it opens the board, on the
// board it closes it. Both modes have to agree.
TEST_F(GameFlowTest, BackKeyInPlayPausesAndOnTheBoardContinues) {
    for (uint32_t mode : {LayerGame::kModeLevel, LayerGame::kModeEndless}) {
        SCOPED_TRACE(mode);
        SetUp();
        LayerGame* game = startGame(mode, 0);
        ASSERT_NE(game, nullptr);
        backKey();
        EXPECT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
        EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
        backKey();
        EXPECT_TRUE(overlays().empty());
        EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
        TearDown();
    }
}

// P pauses as the back key does; on the board the keys light its first button, move the light
// and press what it is on, as a tap would.
TEST_F(GameFlowTest, PPausesAndTheBoardsButtonsAnswerTheKeys) {
    using engine::KeyCode;
    struct Case {
        // Sent after the first Enter has lit the top button. Down, Down, Up goes from continue to
        // restart, on to the menu and back to restart; the empty list stays on continue.
        std::vector<KeyCode> moves;
        Vec2 lit;
        bool restarts;  // else the game goes on
    };
    const Case cases[] = {
        {{}, kPauseContinue, false},
        {{KeyCode::Down, KeyCode::Down, KeyCode::Up}, kPauseRestart, true},
    };
    // One tick for each key, so a press is handled before the next one is queued and its effect
    // can be read right away.
    auto key = [](KeyCode k) {
        director().queueKey(k);
        tick();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.size());
        SetUp();
        LayerGame* game = startGame(LayerGame::kModeLevel, 0);
        ASSERT_NE(game, nullptr);
        key(KeyCode::P);
        EXPECT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
        EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
        key(KeyCode::Enter);
        KeyFocus* focus = KeyFocus::getInstance();
        ASSERT_TRUE(focus->isShown());
        EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused)) << "only lit";
        for (KeyCode k : c.moves) key(k);
        // The lit button is recognised by where it is: the middle of its box must lie within 2 of
        // the point the other tests tap.
        engine::Rect box = KeyFocus::worldBox(focus->focused());
        EXPECT_NEAR(box.midX(), c.lit.x, 2);
        EXPECT_NEAR(box.midY(), c.lit.y, 2);
        key(KeyCode::Enter);
        // Only a restart changes the scene and needs time for it; continue has to close the board
        // on the tick of the key itself.
        if (c.restarts) settle();
        EXPECT_TRUE(overlays().empty());
        if (!c.restarts) {
            EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
        } else {
            LayerGame* again = gameIn(director().getRunningScene());
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->getiPassIndex(), 0u) << "the same level";
            // The new game may still be at its opening sign or already in play, so the check only
            // rules out that it took over the pause.
            EXPECT_NE(again->getGameState(), unsigned(LayerGame::kStatePaused));
        }
        TearDown();
    }
}

TEST_F(GameFlowTest, BackKeyDuringTheReadyGoSignPausesAtOnceAndTheSignGoesOnAfter) {
    // The scene is opened by hand, since startGame() hands back a game already in play and the
    // sign would be over. Mode and index are therefore set in the GameManager before the scene is
    // created.
    GameManager::getInstance()->setiGameMode(LayerGame::kModeLevel);
    GameManager::getInstance()->setiPassIndex(0);
    LayerGame* game = gameIn(open(en_GameScene));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getGameState(), unsigned(LayerGame::kStateReadyGo));
    backKey();
    // The state is checked before the extra tick and the board after it: the game has to stop at
    // once, even if the board needs a tick to show.
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
    tick();
    EXPECT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
    // The sign waits with the game: a long pause does not let play begin behind the board.
    tick(180);
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
    EXPECT_NE(game->getChildByTag(LayerGame::kTagReadyGo), nullptr);
    tap(kPauseContinue);
    EXPECT_TRUE(overlays().empty());
    // Continue returns to the state that was interrupted, here the sign, and not straight to play.
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStateReadyGo));
    // At most two seconds for the rest of the sign; if it hangs, the check below fails instead of
    // the loop running on.
    for (int i = 0; i < 120 && game->getGameState() == LayerGame::kStateReadyGo; ++i) tick();
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePlaying));
}

// A player who comes back finds the game paused, not running.
TEST_F(GameFlowTest, GoingToTheBackgroundPausesTheGameWithTheBoard) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 0);
    ASSERT_NE(game, nullptr);
    // Both callbacks are called back to back with no tick between them, so the pause has to come
    // from leaving and must still be there after the return.
    GameApp::getInstance()->applicationDidEnterBackground();
    GameApp::getInstance()->applicationWillEnterForeground();
    tick();
    EXPECT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
    EXPECT_EQ(game->getGameState(), unsigned(LayerGame::kStatePaused));
    const float bar = game->getTimeBarPercentage();
    tick(60);
    EXPECT_FLOAT_EQ(game->getTimeBarPercentage(), bar);
}

TEST_F(GameFlowTest, GoingToTheBackgroundOnABoardOpensNoSecondBoard) {
    LayerGame* game = startGame(LayerGame::kModeLevel, 0);
    ASSERT_NE(game, nullptr);
    tap(kPauseButton);
    GameApp::getInstance()->applicationDidEnterBackground();
    GameApp::getInstance()->applicationWillEnterForeground();
    tick();
    // The whole list is compared, so a second pause board beside the first would fail here.
    EXPECT_EQ(overlays(), std::vector<unsigned>{en_PauseBoard});
}

// A board or the result takes every touch it gets: the game below hears none of them.
TEST_F(GameFlowTest, BoardsOverAFinishedGameSwallowTheirTouches) {
    struct Case {
        const char* name;
        uint32_t mode;
        bool win;
        unsigned overlay;
    } cases[] = {
        {"lost level", LayerGame::kModeLevel, false, en_LostLevelBoard},
        {"won level", LayerGame::kModeLevel, true, en_GameOverLayer},
        {"end of a run", LayerGame::kModeEndless, false, en_EndlessEndBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LayerGame* game = startGame(c.mode, 2);
        ASSERT_NE(game, nullptr);
        // The probe goes in while the game is still running, so one tap can prove that it works
        // before a board covers the same point.
        int* clicks = probeUnder(game, kOnBoard);
        tap(kOnBoard);
        ASSERT_EQ(*clicks, 1);  // the probe works while nothing covers it
        if (c.mode == LayerGame::kModeEndless) {
            game->gameOver();
            tick(2);
        } else {
            // A score equal to the aim already counts as a win, and 0 is a certain loss.
            endLevel(game, c.win ? game->getiPassAimScore() : 0);
        }
        ASSERT_EQ(overlays(), std::vector<unsigned>{c.overlay});
        tap(kOnBoard);
        EXPECT_EQ(*clicks, 1);
        // A touch on the board away from its buttons must not close it either.
        EXPECT_EQ(overlays(), std::vector<unsigned>{c.overlay});
        TearDown();
    }
}

}  // namespace
