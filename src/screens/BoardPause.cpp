/*
 * Fills the shared board with the three buttons of a paused game. Continue removes the board and
 * resumes the game below it, while the other two change the scene and leave the game unresumed.
 */
#include "screens/BoardPause.h"

#include "frame/DLog.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"
#include "screens/BoardPictures.h"

using namespace engine;

BoardPause* BoardPause::create() {
    return engine::create<BoardPause>();
}

void BoardPause::initView() {
    addBoard();
    addTitle(BoardPictures::kTitlePause);
    // Continue on top, where the thumb goes first; leaving is the lowest.
    addButtons({{BoardPictures::kContinue, BoardPictures::kContinuePressed, Vec2(0, 60), 1.3f,
                 [this] { onGameContinue(); }},
                {BoardPictures::kRetry, BoardPictures::kRetryPressed, Vec2(0, -80), 1.3f,
                 [this] { onGameRestart(); }},
                {BoardPictures::kMenu, BoardPictures::kMenuPressed, Vec2(0, -220), 1.3f,
                 [this] { onGameMode(); }}});
}

void BoardPause::onGameContinue() {
    DLog::d("game continue !");
    // findGame() climbs from the board's parent, so it has to run before removeSelf() takes the
    // board out. The pointer is kept in a local for the resume that follows.
    LayerGame* game = findGame();
    removeSelf();
    if (game) game->resumeGame();
}

void BoardPause::onGameRestart() {
    DLog::d("game restart !");
    SceneManager::getInstance()->changeScene(en_GameScene);
}

void BoardPause::onGameMode() {
    DLog::d("game mode !");
    SceneManager::getInstance()->changeScene(en_StartScene);
}
