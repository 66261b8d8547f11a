// The start screen: its option panel and switches, its buttons, the about overlay and the back key.
#include <string>

#include "data/SavedKeys.h"
#include "engine/render/Texture.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "frame/BasicLayer.h"
#include "frame/ImageButton.h"
#include "frame/KeyFocus.h"
#include "screens/LayerStart.h"
#include "screens/ScreenHarness.h"

using engine::Vec2;

namespace {

constexpr Vec2 kOptionButton{80, 100};
// The panel hangs from the option button by its middle left; the switches sit on it.
constexpr Vec2 kMusicSwitch{80 + 120, 100};
// Both switch points hit something only while the panel is open, so the tests tap kOptionButton
// first.
constexpr Vec2 kSoundSwitch{80 + 230, 100};
constexpr Vec2 kAboutButton{80, 1200};
// The level-mode button: it sets mode 1 and leads to the level selection.
constexpr Vec2 kEnterButton{360, 540};

class StartScreenTest : public ScreenHarness {
protected:
    // A second call opens a fresh start screen, so pointers taken from the earlier one should not
    // be used afterwards. Null means that no scene or no start layer came up.
    LayerStart* openStart() {
        engine::Scene* scene = open(en_StartScene);
        return scene ? findFirst<LayerStart>(scene) : nullptr;
    }
    // The switches of the open panel: music first, then sound.
    static std::vector<engine::MenuItemToggle*> switches(LayerStart* start) {
        // Reopening builds a new panel, so the list has to be fetched again after that. The panel
        // must be open when this is called.
        return findAll<engine::MenuItemToggle>(start->getChildByTag(LayerStart::kTagOptionPanel));
    }
    // Follows the toggle to its selected item, that item's normal image and its texture. If a step
    // is missing or of another type the answer is an empty string, so a comparison fails instead
    // of crashing.
    static std::string shownPicture(engine::MenuItemToggle* toggle) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(toggle->getSelectedItem());
        auto* sprite = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }
};

TEST_F(StartScreenTest, OptionPanelOpensClosesAndReopensWithTheCurrentSwitches) {
    // Loads the saved flags before the screen opens. Nothing is saved in this test, and both
    // switches are then expected to be on.
    loadSwitches();
    LayerStart* start = openStart();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->getbIsClicked());
    // A shut panel is gone from the tree, not just hidden, which is why the tag lookup must give
    // null.
    EXPECT_EQ(start->getChildByTag(LayerStart::kTagOptionPanel), nullptr);

    tap(kOptionButton);
    ASSERT_TRUE(start->getbIsClicked());
    auto first = switches(start);
    ASSERT_EQ(first.size(), 2u);
    // Index 1 is the on look, index 0 the off look.
    EXPECT_EQ(first[0]->getSelectedIndex(), 1u);
    EXPECT_EQ(first[1]->getSelectedIndex(), 1u);

    tap(kOptionButton);
    EXPECT_FALSE(start->getbIsClicked());
    EXPECT_EQ(start->getChildByTag(LayerStart::kTagOptionPanel), nullptr);

    // The flags changed while the panel was shut: the new panel shows them, not the old looks.
    AudioManager::getInstance()->setbIsOpenMusic(false);
    tap(kOptionButton);
    auto again = switches(start);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->getSelectedIndex(), 0u);
    // The picture names run across the switches: the music switch shows btn_sound and the sound
    // switch btn_music, with _s for on. Swapping them to match the names would break these checks.
    EXPECT_EQ(shownPicture(again[0]), "images/game/btn_sound.png");
    EXPECT_EQ(again[1]->getSelectedIndex(), 1u);
    EXPECT_EQ(shownPicture(again[1]), "images/game/btn_music_s.png");
    EXPECT_EQ(effectCount(3), 3);  // each tap on the option button clicks
}

TEST_F(StartScreenTest, MusicSavedOffThenTurnedOnPlaysNothingUntilAScreenPlaysMusic) {
    // The flag has to be stored before loadSwitches() and before the screen opens, so that the
    // opening itself already finds the music off.
    store().setBoolForKey(SavedKeys::kMusicOpen, false);
    loadSwitches();
    LayerStart* start = openStart();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(musicPlays(), 0);

    tap(kOptionButton);
    ASSERT_EQ(shownPicture(switches(start)[0]), "images/game/btn_sound.png");
    tap(kMusicSwitch);
    EXPECT_EQ(shownPicture(switches(start)[0]), "images/game/btn_sound_s.png");
    EXPECT_TRUE(AudioManager::getInstance()->getbIsOpenMusic());
    // The fallback is false, so a key that was not written cannot pass for a saved true.
    EXPECT_TRUE(store().getBoolForKey(SavedKeys::kMusicOpen, false));
    // Half a second passes, so music started a little after the tap would be caught as well.
    tick(30);
    EXPECT_EQ(musicPlays(), 0);
    EXPECT_FALSE(audio()->isMusicPlaying());

    // Opening the screen again is what starts the music, now that the flag is on; the count of 1
    // covers the whole test.
    openStart();
    EXPECT_EQ(musicPlays(), 1);
    EXPECT_TRUE(audio()->isMusicPlaying());
}

// The click is asked for before the switch changes its flag, so it follows the old sound flag.
TEST_F(StartScreenTest, SwitchClickFollowsTheFlagItHadBeforeTheTap) {
    struct Case {
        const char* name;
        Vec2 at;
        bool musicBefore, soundBefore;
        int clicks;
        bool musicAfter, soundAfter;
    } cases[] = {
        {"sound off to on: silent", kSoundSwitch, true, false, 0, true, true},
        {"sound on to off: clicks", kSoundSwitch, true, true, 1, true, false},
        {"music on to off: clicks", kMusicSwitch, true, true, 1, false, true},
        {"music off to on, sound off: silent", kMusicSwitch, false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        store().setBoolForKey(SavedKeys::kMusicOpen, c.musicBefore);
        store().setBoolForKey(SavedKeys::kSoundOpen, c.soundBefore);
        loadSwitches();
        ASSERT_NE(openStart(), nullptr);
        tap(kOptionButton);
        // Opening the panel clicks too when the sound is on, so the clicks are counted from here.
        // In the case of sound on to off, the count is 1 before the switch is tapped and 2 after
        // it, a difference of 1.
        const int before = effectCount(3);
        tap(c.at);
        EXPECT_EQ(effectCount(3) - before, c.clicks);
        EXPECT_EQ(AudioManager::getInstance()->getbIsOpenMusic(), c.musicAfter);
        EXPECT_EQ(AudioManager::getInstance()->getbIsOpenSound(), c.soundAfter);
        // The fallback is the opposite of the expected value: where true is expected, a missing
        // key reads false and fails. This proves that the flag was saved and not just changed in
        // memory.
        EXPECT_EQ(store().getBoolForKey(SavedKeys::kMusicOpen, !c.musicAfter), c.musicAfter);
        EXPECT_EQ(store().getBoolForKey(SavedKeys::kSoundOpen, !c.soundAfter), c.soundAfter);
        TearDown();
    }
}

TEST_F(StartScreenTest, ModeButtonsSetTheModeWhateverWasPlayedBefore) {
    loadSwitches();
    // Starts from the other mode, so the 1 expected below can come only from the button. The
    // second half works the same way, going from 1 to 2.
    GameManager::getInstance()->setiGameMode(2);
    ASSERT_NE(openStart(), nullptr);
    tap(kEnterButton);
    settle();
    EXPECT_EQ(runningType(), unsigned(en_LevelScene));
    EXPECT_EQ(GameManager::getInstance()->getiGameMode(), 1u);

    ASSERT_NE(openStart(), nullptr);
    // The lower mode button, which goes straight into a game without the level selection.
    tap({360, 320});
    settle();
    EXPECT_EQ(GameManager::getInstance()->getiGameMode(), 2u);
    EXPECT_EQ(runningType(), unsigned(en_GameScene));
}

TEST_F(StartScreenTest, OnlyTheModeButtonsBreathe) {
    loadSwitches();
    LayerStart* start = openStart();
    ASSERT_NE(start, nullptr);
    tick(30);  // half way up the first breath
    int breathing = 0, still = 0;
    for (ImageButton* b : findAll<ImageButton>(start)) {
        // A scale between 1 and 1.01, or below 1, falls into neither count, so a button caught in
        // such a state makes one of the totals come up short.
        if (b->getScale() > 1.01f)
            ++breathing;
        else if (b->getScale() == 1.0f)
            ++still;
    }
    EXPECT_EQ(breathing, 2);
    // close, option, help, language (and about)
    EXPECT_EQ(still, CANDYBOX_SHOW_ABOUT ? 5 : 4);
}

TEST_F(StartScreenTest, BackKeyClosesTheAboutOverlayFirstThenAsksToLeave) {
    // The about button is a build option; without it the tap below would have nothing to open.
    if (!CANDYBOX_SHOW_ABOUT) GTEST_SKIP() << "built without the about button";
    loadSwitches();
    LayerStart* start = openStart();
    ASSERT_NE(start, nullptr);
    tap(kAboutButton);
    ASSERT_NE(start->getChildByTag(LayerStart::kTagAbout), nullptr);
    // The overlay comes with a dimming layer as a separate child, and closing must take away both.
    ASSERT_NE(start->getChildByTag(kDimmingLayerTag), nullptr);

    backKey();
    EXPECT_EQ(start->getChildByTag(LayerStart::kTagAbout), nullptr);
    EXPECT_EQ(start->getChildByTag(kDimmingLayerTag), nullptr);
    // The first press is used up by the overlay and must not reach the host as a wish to leave.
    EXPECT_EQ(host().exitRequests, 0);

    backKey();
    EXPECT_EQ(host().exitRequests, 1);
    // Leaving is a request to the host, so the start screen is still running after it.
    EXPECT_EQ(runningType(), unsigned(en_StartScene));
}

TEST_F(StartScreenTest, CloseButtonAsksTheHostAndTheScreenStays) {
    loadSwitches();
    LayerStart* start = openStart();
    ASSERT_NE(start, nullptr);
    tap({640, 1200});
    EXPECT_EQ(host().exitRequests, 1);
    EXPECT_EQ(effectCount(3), 1);
    tick(5);
    // Compares the scene object and not its type, so a start screen that was closed and opened
    // anew would fail.
    EXPECT_EQ(director().getRunningScene(), start->getParent());
}

// The keys on the start screen: the first key lights the first button built (the level-mode button)
// and presses nothing; Enter then does what a tap on it does. The arrows move the light.
TEST_F(StartScreenTest, TheKeysLightAButtonAndEnterPressesItAsATapWould) {
    struct Case {
        // Keys sent between the first Enter, which lights a button, and the last, which presses
        // it. With {Down} the light goes from (360, 540) to (360, 320), and Enter then starts mode
        // 2 in the game scene.
        std::vector<engine::KeyCode> moves;
        Vec2 lit;
        unsigned scene;
        uint32_t mode;
    };
    using engine::KeyCode;
    const Case cases[] = {
        {{}, kEnterButton, en_LevelScene, 1},
        {{KeyCode::Down}, {360, 320}, en_GameScene, 2},
        {{KeyCode::Down, KeyCode::Up}, kEnterButton, en_LevelScene, 1},
    };
    // One shared object serves all the cases, so the light must be off again when a case ends; the
    // next one checks this before its first key.
    KeyFocus* focus = KeyFocus::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.size());
        SetUp();
        loadSwitches();
        // Mode 0 is expected by no case, so the mode checked at the end must have been set by the
        // press.
        GameManager::getInstance()->setiGameMode(0);
        ASSERT_NE(openStart(), nullptr);
        EXPECT_FALSE(focus->isShown());
        director().queueKey(KeyCode::Enter);
        tick();
        ASSERT_TRUE(focus->isShown());
        EXPECT_EQ(runningType(), unsigned(en_StartScene)) << "the first key only lights";
        for (KeyCode k : c.moves) {
            // A queued key is handled in the next tick, so each gets a tick of its own before the
            // light is looked at.
            director().queueKey(k);
            tick();
        }
        // The lit button is recognised by the middle of its box, within one unit of the point a
        // tap would use.
        engine::Rect box = KeyFocus::worldBox(focus->focused());
        EXPECT_NEAR(box.midX(), c.lit.x, 1);
        EXPECT_NEAR(box.midY(), c.lit.y, 1);
        director().queueKey(KeyCode::Enter);
        // This Enter changes the screen, which takes longer than the single tick that moving the
        // light needs.
        settle();
        EXPECT_EQ(runningType(), c.scene);
        EXPECT_EQ(GameManager::getInstance()->getiGameMode(), c.mode);
        EXPECT_FALSE(focus->isShown()) << "the button went with its screen";
        TearDown();
    }
}

}  // namespace
