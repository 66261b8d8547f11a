// The two languages: which one the system gives, the player's saved switch, the pictures found in
// the language's folder, and the how-to-play overlay and the splash that come with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "data/Language.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "frame/SceneManager.h"
#include "host/sim/SimRunner.h"
#include "support/SimSteps.h"
#include "support/TestEnv.h"

using engine::Vec2;
using simsteps::overlayOpen;
using simsteps::runUntil;
using simsteps::sceneIs;
using simsteps::tap;

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

// Fixed screen points for the taps below; they have to follow the layout of the start screen and
// of the level selection.
constexpr Vec2 kLevelModeButton{360, 540};
constexpr Vec2 kLanguageButton{490, 100};
constexpr Vec2 kHelpButton{640, 100};
constexpr Vec2 kFirstCard{166, 1009};

// The fixed seed keeps runs repeatable. The profile directory holds what is saved, so handing the
// same one to two runners makes the second a restart, while the language plays the part of the
// system's setting.
host::SimOptions options(const std::string& profile, Strings::Language system) {
    host::SimOptions o;
    o.seed = 11;
    o.profileDir = profile;
    o.language = system;
    return o;
}

// Waits at most 600 frames, ten seconds at 60 a second, which covers the five seconds of the
// splash; false means the start screen did not come.
bool reachStartScreen(host::SimRunner& run) {
    return runUntil(
        run, [] { return sceneIs(en_StartScene); }, 600);
}

// From the splash through the level mode button to a tap on the first level's card.
bool tapTheFirstCard(host::SimRunner& run) {
    // True means only that the card was tapped. What opens then, the how-to-play overlay or the
    // game, is for the caller to wait for.
    if (!reachStartScreen(run)) return false;
    tap(run, kLevelModeButton);
    if (!runUntil(
            run, [] { return sceneIs(en_LevelScene); }, 120))
        return false;
    tap(run, kFirstCard);
    return true;
}

// The search is for the exact text, for example "lang": "en" with one space after the colon, so a
// change in how the dump is laid out breaks it even if the value is right.
bool dumpSays(const host::SimRunner& run, const char* code) {
    return run.dumpJson().find(std::string("\"lang\": \"") + code + "\"") != std::string::npos;
}

}  // namespace

TEST(LanguageTest, TheFirstSetLocaleVariableDecides) {
    using Strings::kChinese;
    using Strings::kEnglish;
    // Null stands for a variable that is not set, and the columns run from strongest to weakest.
    // With en_US in the first and zh_CN in the other two the answer is English; a set variable
    // decides even if it names neither language, and then gives English.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Strings::Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, kEnglish},
        {nullptr, nullptr, "zh_CN.UTF-8", kChinese},
        {nullptr, nullptr, "zh_TW.Big5", kChinese},
        {nullptr, nullptr, "zh", kChinese},
        {nullptr, nullptr, "C.UTF-8", kEnglish},
        {nullptr, nullptr, "fr_FR.UTF-8", kEnglish},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", kChinese},
        {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", kEnglish},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", kEnglish},
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", kChinese},
        // An empty variable counts as not set.
        {"", "", "zh_CN.UTF-8", kChinese},
        {"", "en_US.UTF-8", "zh_CN.UTF-8", kEnglish},
        // Only the language part counts, and only at the start.
        {nullptr, nullptr, "ZH_CN", kEnglish},
        {nullptr, nullptr, "en_ZH", kEnglish},
        {nullptr, nullptr, "z", kEnglish},
    };
    // The names printed on failure go through a null test first, because a null char pointer must
    // not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(Language::fromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
}

TEST(LanguageTest, CodesAndTheStringTable) {
    EXPECT_EQ(Language::fromCode("zh"), Strings::kChinese);
    EXPECT_EQ(Language::fromCode("en"), Strings::kEnglish);
    // Codes have to match whole and in lower case: "zh_CN" is refused here although the same text
    // as a locale means Chinese. A refusal is an empty result, not some default language.
    for (const char* bad : {"", "EN", "zh_CN", "fr", "e"}) EXPECT_FALSE(Language::fromCode(bad));
    std::set<std::string> keys;
    for (const Strings::Row& row : Strings::kRows) {
        // Inserting into a set reports whether the key was new, so a key used by two rows is
        // caught, and named, on its second row.
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        // Each row needs a text for each language; the pointer is tested before its first
        // character is read.
        for (const char* text : row.text) EXPECT_TRUE(text && *text) << row.key;
    }
    EXPECT_STREQ(Strings::text("about.hint", Strings::kChinese), "触摸屏幕返回主菜单");
    // An unknown key comes back as its own text, so a missing entry shows up on the screen instead
    // of crashing.
    EXPECT_STREQ(Strings::text("no.such.key", Strings::kEnglish), "no.such.key");
}

TEST(LanguageTest, ANewProfileSpeaksTheSystemsLanguage) {
    for (Strings::Language system : {Strings::kChinese, Strings::kEnglish}) {
        // A fresh directory for each language, so no saved choice can hide what the system says.
        host::SimRunner run(options(testenv::makeTempDir("lang-new"), system),
                            testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), system);
        // The dump is checked as well as the current language, so the two cannot drift apart.
        EXPECT_TRUE(dumpSays(run, Language::code(system)));
        // Nothing is saved until the player switches.
        EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kLanguage, -1),
                  -1);
        const std::string button =
            engine::FileUtils::getInstance().fullPathForFilename("images/game/btn_enter.png");
        // Comparing two truths checks both directions: in English the picture must come from the
        // language's folder, and in Chinese it must not.
        EXPECT_EQ(button.find("/lang/en/") != std::string::npos, system == Strings::kEnglish)
            << button;
    }
}

TEST(LanguageTest, TheSwitchIsSavedAndOutlivesARestart) {
    const std::string profile = testenv::makeTempDir("lang-switch");
    {
        // The block ends this runner before the next one opens the same profile, which is what
        // makes it a restart.
        host::SimRunner run(options(profile, Strings::kChinese), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(reachStartScreen(run));
        ASSERT_EQ(Language::current(), Strings::kChinese);
        tap(run, kLanguageButton);
        // The start screen is built again, in English.
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), Strings::kEnglish);
        EXPECT_TRUE(dumpSays(run, "en"));
        EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kLanguage, -1),
                  int(Strings::kEnglish));
    }
    {
        // The same profile on a Chinese system: the saved choice wins.
        host::SimRunner run(options(profile, Strings::kChinese), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), Strings::kEnglish);
        EXPECT_TRUE(dumpSays(run, "en"));
        // And back again.
        tap(run, kLanguageButton);
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), Strings::kChinese);
    }
    {
        // The system now says English while the saved choice is Chinese. Had switching back merely
        // removed the saved value, this run would come up in English.
        host::SimRunner run(options(profile, Strings::kEnglish), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), Strings::kChinese);
    }
}

TEST(LanguageTest, ASavedValueOutsideTheTableFallsBackToTheSystem) {
    const std::string profile = testenv::makeTempDir("lang-bad");
    // One value below the range, the first one past the two languages, and one far beyond.
    for (int bad : {-5, 2, 99}) {
        {
            // The value is written straight into the profile, and the block closes the store
            // before the runner opens the same directory.
            engine::KeyValueStore store(profile);
            store.setIntegerForKey(SavedKeys::kLanguage, bad);
        }
        host::SimRunner run(options(profile, Strings::kEnglish), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(reachStartScreen(run));
        EXPECT_EQ(Language::current(), Strings::kEnglish) << bad;
    }
}

TEST(HowToPlayTest, ShownOnceBeforeANewProfilesFirstLevel) {
    const std::string profile = testenv::makeTempDir("howto");
    {
        host::SimRunner run(options(profile, Strings::kEnglish), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(tapTheFirstCard(run));
        ASSERT_TRUE(runUntil(
            run, [] { return overlayOpen(en_HowToPlayLayer); }, 60));
        // Another second passes to show that the overlay really holds the level back until it is
        // tapped.
        run.runFrames(60);
        EXPECT_TRUE(sceneIs(en_LevelScene));
        // The flag is already saved while the overlay is still open, so quitting at that point
        // does not bring it back next time.
        EXPECT_TRUE(
            engine::KeyValueStore::getInstance().getBoolForKey(SavedKeys::kHowToPlaySeen, false));
        tap(run, {360, 640});
        ASSERT_TRUE(runUntil(
            run, [] { return sceneIs(en_GameScene); }, 120));
    }
    {
        host::SimRunner run(options(profile, Strings::kEnglish), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(tapTheFirstCard(run));
        // The same profile a second time: the tap on the card leads to the game with no overlay
        // between.
        EXPECT_FALSE(overlayOpen(en_HowToPlayLayer));
        ASSERT_TRUE(runUntil(
            run, [] { return sceneIs(en_GameScene); }, 120));
    }
}

TEST(HowToPlayTest, AStartStraightIntoALevelShowsNothingAndSavesNothing) {
    host::SimOptions o = options(testenv::makeTempDir("howto-direct"), Strings::kEnglish);
    o.start = host::SimOptions::Start::Level;
    host::SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    run.runFrames(200);
    EXPECT_TRUE(sceneIs(en_GameScene));
    EXPECT_FALSE(overlayOpen(en_HowToPlayLayer));
    // The key must not even appear in the dump, so a player who starts this way still gets the
    // overlay before the first level later on.
    EXPECT_EQ(run.dumpJson().find(SavedKeys::kHowToPlaySeen), std::string::npos);
}

TEST(HowToPlayTest, TheHelpButtonOpensItAndTheBackKeyClosesOnlyIt) {
    host::SimRunner run(options(testenv::makeTempDir("howto-help"), Strings::kChinese),
                        testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(reachStartScreen(run));
    tap(run, kHelpButton);
    ASSERT_TRUE(runUntil(
        run, [] { return overlayOpen(en_HowToPlayLayer); }, 30));
    director().queueKeyBack();
    run.step();
    EXPECT_FALSE(overlayOpen(en_HowToPlayLayer));
    // The key has to stop at the overlay: neither an exit nor a change of scene may follow from
    // the same press.
    EXPECT_FALSE(run.simHost().exitRequested());
    EXPECT_TRUE(sceneIs(en_StartScene));
    // Opened again, a tap anywhere closes it, and the start screen's buttons answer again.
    tap(run, kHelpButton);
    ASSERT_TRUE(overlayOpen(en_HowToPlayLayer));
    // The point is also that of the level mode button. The first tap there may only close the
    // overlay, and the second, with nothing above the button, has to open the level selection.
    tap(run, {360, 540});
    EXPECT_FALSE(overlayOpen(en_HowToPlayLayer));
    EXPECT_TRUE(sceneIs(en_StartScene));
    tap(run, {360, 540});
    EXPECT_TRUE(runUntil(
        run, [] { return sceneIs(en_LevelScene); }, 120));
}

TEST(HealthSplashTest, ATapOrAKeySkipsItOnlyAfterItsFirstSecond) {
    // Frames from the splash's creation (frame 1) at 60 a second.
    struct Case {
        int frame;
        bool key;
        bool skips;
    };
    // At 60 frames a second the first second ends around frame 60, so 10 and 50 are too early and
    // 70 and 200 are late enough, for a tap as for the key.
    const Case cases[] = {{10, false, false}, {50, false, false}, {50, true, false},
                          {70, false, true},  {70, true, true},   {200, false, true}};
    for (const Case& c : cases) {
        host::SimRunner run(options(testenv::makeTempDir("splash"), Strings::kChinese),
                            testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        // The start has already made frame 1, so one frame less is run: for case 70, 69 more
        // frames.
        run.runFrames(c.frame - 1);
        ASSERT_TRUE(sceneIs(en_HealthScene)) << c.frame;
        if (c.key) {
            director().queueKeyBack();
            run.step();
        } else {
            tap(run, {360, 640});
        }
        // Well before the five seconds are up, past the half-second fade.
        run.runFrames(45);
        // Even the latest case ends near frame 245, short of the 300 frames after which the splash
        // leaves by itself, so only a skip can have reached the start screen. The 45 frames after
        // the input cover the fade of 30.
        EXPECT_EQ(sceneIs(en_StartScene), c.skips) << c.frame << (c.key ? " key" : " tap");
        // Skipping or not, the back key on the splash must not close the game.
        EXPECT_FALSE(run.simHost().exitRequested());
    }
}
