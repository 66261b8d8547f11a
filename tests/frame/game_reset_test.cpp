// The game's own pieces as one reset of the runtime leaves them: each made anew, as a new
// process has it before its first use reads the store or the tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameApp.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/Language.h"
#include "data/SavedKeys.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "frame/KeyFocus.h"
#include "frame/SceneManager.h"
#include "gameplay/CandyManager.h"
#include "support/GameWorld.h"

namespace {

// Level 90 is not in the game's own tables, so its absence later shows that this text was dropped
// and not just added to.
const char kOddLevel[] =
    "<Root><Data><P_Id>90</P_Id><P_ScoreAim>100</P_ScoreAim><P_Time>30</P_Time></Data></Root>";

// The change puts a piece into a state a new process would not have, and fresh tells whether that
// is gone. A fresh that loads or installs something must reset again before it returns, since the
// second round runs the checks in a row without a reset between them.
struct FreshCase {
    const char* piece;
    std::function<void()> change;
    std::function<bool()> fresh;
};

bool keyListenerInstalled() {
    return engine::Director::getInstance().getEventDispatcher()->hasEventListener(
        engine::EventKeyboard::kListenerId);
}

class GameResetTest : public testenv::GameWorld {
protected:
    // Only the one call: what the world's set-up reads again would hide a piece left as it was.
    static void resetOnly() { engine::Runtime::get().resetForTest(); }
};

TEST_F(GameResetTest, OneResetMakesEveryGamePieceAnew) {
    const FreshCase cases[] = {
        {"profile: no mode, level or counts read yet",
         [] {
             GameManager* g = GameManager::getInstance();
             g->setiGameMode(2);
             g->setiPassIndex(5);
             g->setiCountBomb(9);
         },
         [] {
             GameManager* g = GameManager::getInstance();
             return g->getiGameMode() == 0 && g->getiPassIndex() == 0 && g->getiCountBomb() == 0;
         }},
        {"candy manager: no score", [] { CandyManager::getInstance()->setiScoreTotal(500); },
         [] { return CandyManager::getInstance()->getiScoreTotal() == 0; }},
        {"tables: empty, and loaded again when asked",
         [] { DataManager::getInstance()->initConfPassXml(kOddLevel, sizeof kOddLevel - 1); },
         [] {
             DataManager* d = DataManager::getInstance();
             if (d->getInfoConfPassType(90) || d->getInfoConfPassType(0)) return false;
             // Set again before loading, because only the bare reset has run and the tables are
             // read from under this root.
             engine::FileUtils::getInstance().setAssetRoot(testenv::assetRoot());
             d->initDataManager();
             // Kept in a variable, because the reset that follows empties the tables it is read
             // from.
             const bool loaded = d->getInfoConfPassType(0) && !d->getInfoConfPassType(90);
             resetOnly();
             return loaded;
         }},
        {"scene manager: no factories",
         [] {
             SceneManager::getInstance()->registerScene(en_StartScene,
                                                        [] { return engine::Scene::create(); });
         },
         [] { return !SceneManager::getInstance()->hasFactory(en_StartScene); }},
        {"sound switches: on",
         [] {
             AudioManager::getInstance()->setbIsOpenMusic(false);
             AudioManager::getInstance()->setbIsOpenSound(false);
         },
         [] {
             return AudioManager::getInstance()->getbIsOpenMusic() &&
                    AudioManager::getInstance()->getbIsOpenSound();
         }},
        {"key focus: installed again when asked", [] { KeyFocus::getInstance()->install(); },
         [] {
             // Read before the install, which would hide a listener that had outlived the reset.
             const bool none = !keyListenerInstalled();
             KeyFocus::getInstance()->install();
             const bool again = keyListenerInstalled();
             resetOnly();
             return none && again;
         }},
        {"language: the one a new process starts on", [] { Language::choose(Strings::kEnglish); },
         [] { return Language::current() == Strings::kChinese; }},
        {"application: none made by the hook", [] { GameApp::initHook(); },
         [] { return GameApp::getInstance() == nullptr; }},
    };
    // First each change gets a reset of its own, so that a failure names one piece.
    for (const FreshCase& c : cases) {
        SCOPED_TRACE(c.piece);
        c.change();
        resetOnly();
        EXPECT_TRUE(c.fresh());
    }
    // Then all the changes are made together before a single reset, to catch a piece that is left
    // over, or made again too early, only when others have been used as well.
    for (const FreshCase& c : cases) c.change();
    resetOnly();
    for (const FreshCase& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_TRUE(c.fresh());
    }
}

// The world's set-up reads again what the profile and the candy manager read when first used:
// this test's store, not the last one's.
TEST_F(GameResetTest, TheWorldReadsTheNewStoreAfterTheReset) {
    store().setIntegerForKey(SavedKeys::kNoendHighestScore, 300);
    CandyManager::getInstance()->setiScoreHighest(300);
    GameManager::getInstance()->addCountBomb(7);
    const uint32_t bombs = GameManager::getInstance()->getiCountBomb();
    // Called by hand to go through the world's set-up a second time within the test, now with a
    // new store.
    SetUp();
    // Compared by difference, since a new profile need not start at zero: the seven added must be
    // gone, whatever the starting count.
    EXPECT_EQ(GameManager::getInstance()->getiCountBomb() + 7, bombs);
    EXPECT_EQ(CandyManager::getInstance()->getiScoreHighest(), 0u);
    // The default of -1 tells a key that is absent from one that holds 0.
    EXPECT_EQ(store().getIntegerForKey(SavedKeys::kNoendHighestScore, -1), -1);
}

}  // namespace
