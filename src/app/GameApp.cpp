#include "app/GameApp.h"

#include <memory>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/Language.h"
#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/KeyFocus.h"
#include "frame/SceneManager.h"
#include "gameplay/Autoplay.h"
#include "gameplay/LayerGame.h"
#include "screens/BoardLost.h"
#include "screens/BoardPause.h"
#include "screens/BoardRunOver.h"
#include "screens/GameFlow.h"
#include "screens/HealthLayer.h"
#include "screens/LayerAbout.h"
#include "screens/LayerGameOver.h"
#include "screens/LayerHowToPlay.h"
#include "screens/LayerStart.h"
#include "screens/LevelScene.h"
#include "screens/ScreenPictures.h"

namespace {

// The application the host runs, the one the initialisation hook made (if it did), and the
// tick-end hook that flushes its saves.
struct AppSlot {
    GameApp* app = nullptr;
    std::unique_ptr<GameApp> hooked;
    int flushHook = 0;
};

AppSlot& slot() {
    // Put back, no application runs: the one the hook made goes (and takes its flush hook).
    static AppSlot* const s = engine::Runtime::get().keep(new AppSlot(), [](AppSlot& a) {
        a.hooked.reset();
        a = AppSlot();
    });
    return *s;
}

}  // namespace

GameApp::GameApp() {
    slot().app = this;
}

GameApp::~GameApp() {
    if (slot().app == this) slot().app = nullptr;
    if (slot().flushHook) engine::Director::getInstance().removeTickEndHook(slot().flushHook);
    slot().flushHook = 0;
}

GameApp* GameApp::getInstance() {
    return slot().app;
}

GameApp* GameApp::initHook() {
    engine::logLine("main: native init");
    // Lives until the process ends, as the host's application object does.
    if (!slot().app) slot().hooked = std::make_unique<GameApp>();
    return slot().app;
}

void GameApp::registerScreens() {
    SceneManager* sm = SceneManager::getInstance();
    sm->registerScene(en_HealthScene, [] { return HealthLayer::createScene(); });
    sm->registerOverlay(en_AboutLayer, [] { return LayerAbout::create(); });
    sm->registerOverlay(en_HowToPlayLayer, [] { return LayerHowToPlay::create(); });
    sm->registerScene(en_GameScene, [] { return LayerGame::createScene(); });
    AutoplayBot::registerBots();
    sm->registerScene(en_StartScene, [] { return LayerStart::createScene(); });
    sm->registerScene(en_LevelScene, [] { return LevelScene::create(); });
    sm->registerOverlay(en_GameOverLayer, [] { return LayerGameOver::create(); });
    sm->registerOverlay(en_PauseBoard, [] { return BoardPause::create(); });
    sm->registerOverlay(en_LostLevelBoard, [] { return BoardLost::create(); });
    sm->registerOverlay(en_EndlessEndBoard, [] { return BoardRunOver::create(); });
    GameFlow::install();
    sm->setOpenedHook(&ScreenPictures::prefetchAfter);
    KeyFocus::getInstance()->install();
}

void GameApp::prepare() {
    engine::Director& director = engine::Director::getInstance();
    // The view is the host's: it made the window (or the off-screen picture) before start-up. The
    // director's window size is always the 720 x 1280 design space, shown whole by the show-all
    // fit of the render device.
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    // Flushes asked for during a tick are made durable once, at its end.
    if (!slot().flushHook)
        slot().flushHook =
            director.addTickEndHook([] { engine::KeyValueStore::getInstance().flushPending(); });

    // The store opens (and makes its file) now, so a damaged file is dealt with before any screen.
    engine::KeyValueStore::getInstance();
    // The language decides where pictures with words are found, so it comes before any picture.
    Language::startUp(kResourceSearchPath);

    // Fixed order: the scene manager and every screen expect the tables and the audio manager
    // to be ready when the first scene is built.
    DataManager::getInstance()->initDataManager();
    AudioManager::getInstance()->loadAllMusic();
    registerScreens();
}

bool GameApp::applicationDidFinishLaunching() {
    prepare();
    SceneManager::getInstance()->changeScene(en_HealthScene);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::getInstance();
    director.getEventDispatcher()->dispatchCustomEvent(kEventComeToBackground);
    director.stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::getInstance();
    director.startAnimation();
    director.getEventDispatcher()->dispatchCustomEvent(kEventComeToForeground);
}

bool GameApp::startGameDirectly(unsigned mode, unsigned levelIndex) {
    SceneManager* sm = SceneManager::getInstance();
    engine::Director& director = engine::Director::getInstance();
    if (!sm->hasFactory(en_GameScene) || director.getRunningScene()) return false;
    GameManager::getInstance()->setiGameMode(mode);
    GameManager::getInstance()->setiPassIndex(levelIndex);
    // As the first scene it runs at once: a game scene that refused to be built leaves none.
    sm->changeScene(en_GameScene);
    return SceneManager::runningSceneType() == en_GameScene;
}

void GameApp::exitApp() {
    engine::Director::getInstance().end();
    DLog::d("exitApp");
}

extern "C" void candybox_native_init(void*, void*) {
    GameApp::initHook();
}
extern "C" void candybox_native_exit_app() {
    GameApp::exitApp();
}
