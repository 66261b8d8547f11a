// Every picture a screen shows was asked for ahead, when the screen before it opened: walked
// through every way between the screens, with the loader's worker off and no idle time given, a
// picture taken without a request shows as decoded unasked, whatever the machine's speed.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TickNotes.h"
#include "engine/resource/ImageLoader.h"
#include "engine/resource/TextureCache.h"
#include "gameplay/CandyManager.h"
#include "screens/ScreenHarness.h"
#include "screens/ScreenPictures.h"

using engine::Vec2;

namespace {

constexpr Vec2 kOptionButton{80, 100};
constexpr Vec2 kPauseButton{640, 80};

class ScreenPicturesTest : public ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        engine::ImageLoader::getInstance().setThreaded(false);
        engine::ticknotes::setEnabled(true);
    }
    void TearDown() override {
        engine::ticknotes::setEnabled(false);
        engine::ImageLoader::getInstance().setThreaded(true);
        ScreenHarness::TearDown();
    }

    // Opens `first` on an empty cache (its own pictures cannot have been asked for), then walks
    // on; answers the pictures the walk decoded without a request.
    static std::vector<std::string> unaskedAfter(EnumSceneType first,
                                                 const std::function<void()>& walk) {
        engine::TextureCache::getInstance().removeAllTextures();
        open(first);
        engine::ticknotes::take();
        walk();
        std::vector<std::string> unasked;
        for (const std::string& note : engine::ticknotes::take())
            if (note.rfind("decoded ", 0) == 0 && note.rfind("decoded (", 0) != 0)
                unasked.push_back(note);
        return unasked;
    }
    static void endLevel(LayerGame* game, uint32_t score) {
        CandyManager::getInstance()->setiScoreTotal(score);
        game->setTimeBarPercentage(0.001f);
        for (int i = 0; i < 300 && !game->isResultDecided(); ++i) tick();
        tick(90);
    }
};

TEST_F(ScreenPicturesTest, EveryScreenFindsItsPicturesAskedForAhead) {
    struct Walk {
        const char* name;
        EnumSceneType first;
        std::function<void()> then;
    } walks[] = {
        {"splash, start screen, its option panel, the about and how-to-play overlays",
         en_HealthScene,
         [] {
             open(en_StartScene);
             tap(kOptionButton);
             for (EnumSceneType overlay : {en_AboutLayer, en_HowToPlayLayer})
                 SceneManager::getInstance()->changeLayer(overlay, director().getRunningScene(),
                                                          100, 1);
             tick(30);
         }},
        {"level selection, a level and its pause board", en_StartScene,
         [] {
             open(en_LevelScene);
             ASSERT_NE(startGame(LayerGame::kModeLevel, 0), nullptr);
             tap(kPauseButton);
             tick(10);
         }},
        {"a lost level", en_LevelScene,
         [] {
             LayerGame* game = startGame(LayerGame::kModeLevel, 3);
             ASSERT_NE(game, nullptr);
             endLevel(game, 100);
         }},
        {"a won level and the next", en_LevelScene,
         [] {
             LayerGame* game = startGame(LayerGame::kModeLevel, 4);
             ASSERT_NE(game, nullptr);
             endLevel(game, game->getiPassAimScore() * 2);
             open(en_LevelScene);
         }},
        {"an endless run to its end board", en_StartScene,
         [] {
             LayerGame* game = startGame(LayerGame::kModeEndless);
             ASSERT_NE(game, nullptr);
             game->gameOver();
             tick(10);
             open(en_StartScene);
         }},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        std::vector<std::string> unasked = unaskedAfter(w.first, w.then);
        EXPECT_TRUE(unasked.empty()) << ::testing::PrintToString(unasked);
    }
}

// A screen's next screens all have pictures of their own in the table, so a row that names a
// screen without one is a screen left out of the table.
TEST_F(ScreenPicturesTest, EveryNextScreenHasARowOfItsOwn) {
    for (EnumSceneType type :
         {en_HealthScene, en_StartScene, en_LevelScene, en_GameScene, en_AboutLayer, en_PauseBoard,
          en_LostLevelBoard, en_GameOverLayer, en_EndlessEndBoard}) {
        EXPECT_FALSE(ScreenPictures::picturesOf(type).empty()) << type;
        for (EnumSceneType next : ScreenPictures::nextOf(type))
            EXPECT_FALSE(ScreenPictures::picturesOf(next).empty()) << type << " -> " << next;
    }
}

}  // namespace
