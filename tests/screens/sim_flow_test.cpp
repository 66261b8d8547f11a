// The whole game through the headless runner, driven as a player would: from the splash through
// the menus into a level, and from a won level on to the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/GameManager.h"
#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"
#include "host/sim/SimRunner.h"
#include "support/SimSteps.h"
#include "support/TestEnv.h"

using engine::Vec2;
using simsteps::overlayOpen;
using simsteps::runUntil;
using simsteps::sceneIs;
using simsteps::tap;

namespace {

LayerGame* runningGame() {
    return LayerGame::running();
}

TEST(SimFlowTest, FromTheSplashThroughTheMenusToTheFirstLevel) {
    host::SimOptions o;
    o.seed = 7;
    host::SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();

    ASSERT_TRUE(runUntil(
        run, [] { return sceneIs(en_HealthScene); }, 60));
    ASSERT_TRUE(runUntil(
        run, [] { return sceneIs(en_StartScene); }, 600));
    tap(run, {360, 540});  // the level mode
    ASSERT_TRUE(runUntil(
        run, [] { return sceneIs(en_LevelScene); }, 120));
    EXPECT_EQ(GameManager::getInstance()->getiGameMode(), 1u);
    tap(run, {166, 1009});  // card 1, the top left one
    // A new profile is shown how to play first; a tap closes it and the level opens.
    ASSERT_TRUE(runUntil(
        run, [] { return overlayOpen(en_HowToPlayLayer); }, 60));
    tap(run, {360, 640});
    ASSERT_TRUE(runUntil(
        run, [] { return sceneIs(en_GameScene); }, 120));
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_EQ(runningGame()->getiPassIndex(), 0u);
    EXPECT_EQ(runningGame()->getiGameMode(), unsigned(LayerGame::kModeLevel));
}

TEST(SimFlowTest, AWonLevelsContinueOpensTheNextLevel) {
    host::SimOptions o;
    o.seed = 3;
    o.start = host::SimOptions::Start::Level;
    o.levelIndex = 0;
    o.autoplay = "greedy";
    host::SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();

    ASSERT_TRUE(runUntil(
        run, [] { return overlayOpen(en_GameOverLayer); }, 20000))
        << "the bot did not finish the level";
    ASSERT_TRUE(runningGame() && runningGame()->isLevelWon());
    run.runFrames(30);
    engine::RefPtr<LayerGame> won = runningGame();
    tap(run, {560, 390});  // continue
    ASSERT_TRUE(runUntil(
        run, [&] { return sceneIs(en_GameScene) && runningGame() && runningGame() != won.get(); },
        120));
    EXPECT_EQ(runningGame()->getiPassIndex(), 1u);
    EXPECT_EQ(GameManager::getInstance()->getiPassIndex(), 1u);
}

}  // namespace
