#include "screens/GameFlow.h"

#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"

namespace GameFlow {
namespace {

// After every listener tied to a node: the pause board hears the back key first and keeps it.
constexpr int kListenerPriority = 1;

void open(EnumSceneType type, LayerGame* game) {
    if (!game) return;
    // The game layer itself may stand alone (a test building it without its scene).
    engine::Node* parent = game->getParent() ? game->getParent() : game;
    SceneManager::getInstance()->changeLayer(type, parent, kBoardZ, kBoardTag, -1, {});
}

void pauseRunningGame() {
    // pauseGame() acts in play only (and during the ready-go sign, as play begins).
    if (LayerGame* game = LayerGame::running()) game->pauseGame();
}

}  // namespace

void install() {
    LayerGame::setFlow({&GameFlow::onPaused, &GameFlow::onLevelEnd, &GameFlow::onRunEnd});

    static bool* const listening =
        engine::Runtime::get().keep(new bool(false), [](bool& on) { on = false; });
    if (*listening) return;
    *listening = true;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The back key and P pause the same way.
    auto* back = engine::EventListenerKeyboard::create();
    back->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back || key == engine::KeyCode::P) pauseRunningGame();
    };
    dispatcher->addEventListenerWithFixedPriority(back, kListenerPriority);
    // A player who comes back finds the game paused, not running.
    dispatcher->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(kEventComeToBackground,
                                            [](engine::EventCustom*) { pauseRunningGame(); }),
        kListenerPriority);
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
