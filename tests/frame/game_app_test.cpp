// Start-up and the lifecycle of the application object.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "data/Language.h"
#include "engine/event/EventDispatcher.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/TransitionFade.h"
#include "engine/store/KeyValueStore.h"
#include "frame/SceneManager.h"
#include "support/FrameTest.h"
#include "support/TestEnv.h"

namespace {

class GameAppTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        // The store folder is set after the base set-up and is a new one for each test, so saved
        // values do not pass from one to the next.
        FrameTest::SetUp();
        engine::KeyValueStore::setStoreFolder(testenv::makeTempDir("game-app-store"));
    }
};

TEST_F(GameAppTest, StartUpOpensTheSplashAsTheFirstScene) {
    GameApp app;
    EXPECT_EQ(GameApp::getInstance(), &app);
    // A different value on purpose, so that 1/60 afterwards must come from the launch. The
    // language is set before the launch, which picks the search paths by it.
    director().setAnimationInterval(1.0);
    Language::setSystem(Strings::kChinese);
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{GameApp::kResourceSearchPath}));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    // Started at once, as the first scene, fading in.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director().getRunningScene()), nullptr);
    // The running scene is still the transition; the scene manager reports the type of the scene
    // being faded in.
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_HealthScene));
    EXPECT_EQ(director().getWinSize(), engine::Size(720, 1280));
}

// The common folder stays second, so a file without an English version can still be found.
TEST_F(GameAppTest, AnEnglishSystemLooksInTheEnglishFolderFirst) {
    GameApp app;
    Language::setSystem(Strings::kEnglish);
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"lang/en/", GameApp::kResourceSearchPath}));
    Language::setSystem(Strings::kChinese);
}

// The listeners note whether the director runs while they are called: the background event comes
// before it stops, the foreground event after it has started again. The 100 ticks between are not
// counted, so 10 + 5 gives 15 frames.
TEST_F(GameAppTest, BackgroundStopsTheGameForegroundGoesOn) {
    GameApp app;
    app.applicationDidFinishLaunching();
    std::vector<std::string> heard;
    auto* d = director().getEventDispatcher();
    auto* bg =
        d->addCustomEventListener(GameApp::kEventComeToBackground, [&](engine::EventCustom*) {
            heard.push_back(director().isAnimating() ? "background, still running"
                                                     : "background, stopped");
        });
    auto* fg =
        d->addCustomEventListener(GameApp::kEventComeToForeground, [&](engine::EventCustom*) {
            heard.push_back(director().isAnimating() ? "foreground, running"
                                                     : "foreground, stopped");
        });
    tick(10);
    app.applicationDidEnterBackground();
    tick(100);
    EXPECT_EQ(director().getTotalFrames(), 10u);
    app.applicationWillEnterForeground();
    tick(5);
    EXPECT_EQ(director().getTotalFrames(), 15u);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"background, still running", "foreground, running"}));
    // The listeners refer to the local heard, so they must go before it does.
    d->removeEventListener(bg);
    d->removeEventListener(fg);
}

TEST_F(GameAppTest, ExitAppEndsTheRunnerAtTheNextTick) {
    GameApp app;
    app.applicationDidFinishLaunching();
    tick(3);
    // Only asks for the end; the next tick ends the director and drops the scene.
    GameApp::exitApp();
    EXPECT_FALSE(director().isEnded());
    tick();
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(GameAppTest, FlushesAskedForInATickAreDoneAtItsEnd) {
    GameApp app;
    app.applicationDidFinishLaunching();
    auto& store = engine::KeyValueStore::getInstance();
    // Read after the launch, so that syncs made by starting up are left out. The 30 flushes then
    // raise it by one.
    uint64_t before = store.syncCount();
    for (int i = 0; i < 30; ++i) {
        store.setIntegerForKey("k" + std::to_string(i), i);
        store.flush();
    }
    EXPECT_EQ(store.syncCount(), before);
    tick();
    EXPECT_EQ(store.syncCount(), before + 1);
}

TEST_F(GameAppTest, DirectStartRefusesWhatItCannotOpen) {
    GameApp app;
    // Prepares without opening a scene, as direct start requires. The refused level leaves none
    // running either, so the second call can succeed, and the third fails because it did.
    app.prepare();
    EXPECT_FALSE(app.startGameDirectly(1, 4500));  // no such level
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_TRUE(app.startGameDirectly(2, 0));
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_GameScene));
    EXPECT_FALSE(app.startGameDirectly(2, 0)) << "only instead of a first scene";
}

}  // namespace
