#include "screens/GameFlow.h"

#include "engine/scene/Node.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"

namespace GameFlow {
namespace {

void open(EnumSceneType type, LayerGame* game) {
    if (!game) return;
    // The game layer itself may stand alone (a test building it without its scene).
    engine::Node* parent = game->getParent() ? game->getParent() : game;
    SceneManager::getInstance()->changeLayer(type, parent, kBoardZ, kBoardTag, -1, {});
}

}  // namespace

void install() {
    LayerGame::setFlow({&GameFlow::onPaused, &GameFlow::onLevelEnd, &GameFlow::onRunEnd});
}

void onPaused(LayerGame* game) {
    open(en_PauseBoard, game);
}

void onLevelEnd(LayerGame* game) {
    open(game && game->isLevelWon() ? en_GameOverLayer : en_LostLevelBoard, game);
}

void onRunEnd(LayerGame* game) {
    open(en_EndlessEndBoard, game);
}

}  // namespace GameFlow
