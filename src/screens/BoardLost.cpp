/*
 * Fills the shared board with the outcome of a lost level: the score reached, the aim it is set
 * against, and two ways on. The base class calls initView() after the board has entered the stage,
 * so the game can already be found through the parents. Both buttons leave by changing the scene,
 * which is why neither handler removes the board itself.
 */
#include "screens/BoardLost.h"

#include "frame/DLog.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"
#include "screens/BoardPictures.h"

BoardLost* BoardLost::create() {
    return engine::create<BoardLost>();
}

void BoardLost::initView() {
    const LayerGame* game = findGame();
    // With no game found both numbers fall back to 0, and the board still builds.
    const int score = game ? static_cast<int>(game->getiPassTotalScore()) : 0;
    const int aim = game ? static_cast<int>(game->getiPassAimScore()) : 0;
    addBoard();
    addTitle(BoardPictures::kTitleLost);
    addNumberRow(BoardPictures::kScore, score, 0);
    addNumberRow(BoardPictures::kAim, aim, 1);
    addButtons({{BoardPictures::kMenu, BoardPictures::kMenuPressed, engine::Vec2(-120, -250), 1.0f,
                 [this] { onGameMode(); }},
                {BoardPictures::kRetry, BoardPictures::kRetryPressed, engine::Vec2(120, -250), 1.0f,
                 [this] { onGameRetry(); }}});
}

void BoardLost::onGameRetry() {
    DLog::d("game retry !");
    // The profile still holds the lost level's index, so the same level starts again.
    SceneManager::getInstance()->changeScene(en_GameScene);
}

void BoardLost::onGameMode() {
    DLog::d("game mode !");
    SceneManager::getInstance()->changeScene(en_StartScene);
}
