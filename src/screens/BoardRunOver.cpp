/*
 * Fills the shared board at the end of an endless run with the run's score above the stored best.
 * The score comes from the game found through the parents and the best from the key-value store,
 * so only the score depends on a game being there. Both buttons leave by a scene change.
 */
#include "screens/BoardRunOver.h"

#include "data/SavedKeys.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"
#include "screens/BoardPictures.h"

BoardRunOver* BoardRunOver::create() {
    return engine::create<BoardRunOver>();
}

void BoardRunOver::initView() {
    const LayerGame* game = findGame();
    const int score = game ? static_cast<int>(game->getiPassTotalScore()) : 0;
    // The board only reads the best. A record set by this run shows here only if it was stored
    // before the board is built.
    const int best =
        engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kNoendHighestScore, 0);
    addBoard();
    addTitle(BoardPictures::kTitleRunOver);
    addNumberRow(BoardPictures::kScore, score, 0);
    addNumberRow(BoardPictures::kBestEndless, best, 1);
    addButtons({{BoardPictures::kMenu, BoardPictures::kMenuPressed, engine::Vec2(-120, -250), 1.0f,
                 [this] { onGameMode(); }},
                {BoardPictures::kAgain, BoardPictures::kAgainPressed, engine::Vec2(120, -250), 1.0f,
                 [this] { onGameAgain(); }}});
}

void BoardRunOver::onGameAgain() {
    DLog::d("game again !");
    // The profile still says endless: the game scene opens a new run.
    SceneManager::getInstance()->changeScene(en_GameScene);
}

void BoardRunOver::onGameMode() {
    DLog::d("game mode !");
    SceneManager::getInstance()->changeScene(en_StartScene);
}
