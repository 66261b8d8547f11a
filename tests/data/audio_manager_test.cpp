/*
 * Checks what the audio manager passes on to a recording engine and what it writes to the saved
 * switches. The fixture supplies a small sound table and hooks a play observer, so a test can
 * compare the engine's log, the observer's list and the store. A test that needs a switch saved
 * off writes it before loadAllMusic, which reads the switches and starts listening for the option
 * events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "support/GameWorld.h"

using engine::RecordingAudioEngine;

namespace {

// Id 16 has an empty path and id 5 has no record, so both ways of lacking a file can be asked for.
const char kSounds[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
    <Data><S_Id>1</S_Id><S_Name>menu</S_Name><S_Path>sounds/menu.ogg</S_Path></Data>
    <Data><S_Id>2</S_Id><S_Name>game</S_Name><S_Path>sounds/game.ogg</S_Path></Data>
    <Data><S_Id>3</S_Id><S_Name>click</S_Name><S_Path>sounds/click.wav</S_Path></Data>
    <Data><S_Id>16</S_Id><S_Name>pop</S_Name><S_Path></S_Path></Data>
    <Data><S_Id>17</S_Id><S_Name>ready</S_Name><S_Path>sounds/ready.wav</S_Path></Data>
</Root>)";

// An asset root of the sound table alone, in a folder of its own.
std::string soundsRoot() {
    const std::string assets = testenv::makeTempDir("audio-assets");
    std::filesystem::create_directories(assets + "/xml");
    // The folder has to exist first, since ofstream creates none. The temporary stream closes at
    // the end of this statement, so the file is complete before the root is returned.
    std::ofstream(assets + "/xml/sounds.xml") << kSounds;
    return assets;
}

// Each test reads the sound table from that root, with a fresh store and a fresh recording engine,
// and loads the switches from that store.
class AudioManagerTest : public testenv::GameWorld {
protected:
    AudioManagerTest() : GameWorld(soundsRoot()) {}

    void SetUp() override {
        GameWorld::SetUp();
        engine::clearRecentLogLines();
        rec_ = audio();
        observed_.clear();
        // The callback holds this fixture's address, so TearDown has to clear it before the
        // fixture is destroyed.
        am()->setPlayObserver([this](const char* kind, int id) {
            observed_.emplace_back(std::string(kind) + " " + std::to_string(id));
        });
    }
    void TearDown() override {
        am()->setPlayObserver(nullptr);
        engine::AutoreleasePool::instance().drain();
    }

    AudioManager* am() { return AudioManager::getInstance(); }
    // The event's data pointer is itself the value: non-null means on, null means off. The static
    // gives an address that stays valid after the call.
    void option(const char* event, bool on) {
        static int one = 1;
        engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(
            event, on ? &one : nullptr);
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& e : rec_->entries()) out.push_back(e.kind);
        return out;
    }

    RecordingAudioEngine* rec_ = nullptr;
    std::vector<std::string> observed_;
};

using Kinds = std::vector<std::string>;

}  // namespace

TEST_F(AudioManagerTest, AFreshInstallPlaysMusicAndSound) {
    am()->loadAllMusic();
    EXPECT_TRUE(am()->getbIsOpenMusic());
    EXPECT_TRUE(am()->getbIsOpenSound());
    am()->playMusic(1, true);
    am()->playSound(3, false);
    ASSERT_EQ(rec_->plays().size(), 2u);
    EXPECT_EQ(rec_->plays()[0].path, "sounds/menu.ogg");
    EXPECT_TRUE(rec_->plays()[0].loop);
    EXPECT_EQ(rec_->plays()[1].path, "sounds/click.wav");
    EXPECT_EQ(observed_, (Kinds{"music 1", "effect 3"}));
}

TEST_F(AudioManagerTest, SoundSavedOffStaysOffUntilTurnedOn) {
    store().setBoolForKey(SavedKeys::kSoundOpen, false);
    am()->loadAllMusic();
    for (int i = 0; i < 5; ++i) am()->playSound(3, false);
    EXPECT_TRUE(rec_->plays().empty());

    option(AudioManager::kEventOptionSound, true);
    EXPECT_TRUE(am()->getbIsOpenSound());
    EXPECT_TRUE(store().getBoolForKey(SavedKeys::kSoundOpen, false));
    am()->playSound(17, false);
    // The five calls made while sound was off left no trace, and turning it on asks the engine to
    // resume before the new effect plays.
    EXPECT_EQ(kinds(), (Kinds{"resume_effects", "effect"}));
    EXPECT_EQ(observed_, (Kinds{"effect 17"}));

    option(AudioManager::kEventOptionSound, false);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_FALSE(store().getBoolForKey(SavedKeys::kSoundOpen, true));
    EXPECT_TRUE(rec_->areEffectsPaused()) << "what was playing pauses";
    am()->playSound(17, false);
    EXPECT_EQ(rec_->plays().size(), 1u);
}

TEST_F(AudioManagerTest, MusicSavedOffStaysSilentUntilAScreenPlaysMusic) {
    store().setBoolForKey(SavedKeys::kMusicOpen, false);
    am()->loadAllMusic();
    am()->playMusic(1, true);  // the start screen is built
    EXPECT_TRUE(rec_->plays().empty());

    option(AudioManager::kEventOptionMusic, true);
    EXPECT_FALSE(rec_->isMusicPlaying()) << "nothing was started, so nothing resumes";
    // The earlier request was dropped rather than kept for later, so the log is still empty after
    // the switch goes on.
    EXPECT_TRUE(rec_->entries().empty());
    am()->playMusic(2, true);  // the game scene is entered
    EXPECT_TRUE(rec_->isMusicPlaying());
    EXPECT_EQ(rec_->musicPath(), "sounds/game.ogg");
}

TEST_F(AudioManagerTest, MusicOffThenOnRestartsThePieceAndSavesWithoutAFlush) {
    am()->loadAllMusic();
    am()->playMusic(2, true);
    const uint64_t syncs = store().syncCount();
    option(AudioManager::kEventOptionMusic, false);
    EXPECT_FALSE(rec_->isMusicPlaying());
    EXPECT_FALSE(store().getBoolForKey(SavedKeys::kMusicOpen, true));
    am()->playMusic(2, true);  // ignored while off
    option(AudioManager::kEventOptionMusic, true);
    EXPECT_TRUE(rec_->isMusicPlaying());
    EXPECT_TRUE(store().getBoolForKey(SavedKeys::kMusicOpen, false));
    // The single "music" entry shows that the call made while off never reached the engine.
    // Switching on resumes the piece and then rewinds it, so it starts over.
    EXPECT_EQ(kinds(), (Kinds{"music", "pause_music", "resume_music", "rewind_music"}));
    // A pending sync would be carried out here and raise the count.
    store().flushPending();
    EXPECT_EQ(store().syncCount(), syncs) << "the switches ask for no sync";
}

TEST_F(AudioManagerTest, PlayingTheSameMusicAgainRestartsIt) {
    am()->loadAllMusic();
    am()->playMusic(2, true);
    am()->playMusic(2, true);
    EXPECT_EQ(kinds(), (Kinds{"music", "music"}));
}

TEST_F(AudioManagerTest, IdsWithoutAFileChangeNothing) {
    am()->loadAllMusic();
    for (int id : {0, 5, 16, 99, -1}) {
        am()->playSound(id, false);
        am()->playMusic(id, true);
    }
    EXPECT_TRUE(rec_->entries().empty());
    EXPECT_TRUE(observed_.empty());
}

TEST_F(AudioManagerTest, SettersOnlyChangeTheSwitch) {
    am()->loadAllMusic();
    am()->playMusic(1, true);
    am()->setbIsOpenMusic(false);
    am()->setbIsOpenSound(false);
    // Unlike the option event, the setter neither pauses the playing piece nor saves false to the
    // store.
    EXPECT_TRUE(rec_->isMusicPlaying());
    EXPECT_TRUE(store().getBoolForKey(SavedKeys::kMusicOpen, true));
    am()->playSound(3, false);
    EXPECT_EQ(rec_->plays().size(), 1u);
}

TEST_F(AudioManagerTest, LoadingTwiceListensOnce) {
    am()->loadAllMusic();
    am()->loadAllMusic();
    am()->playMusic(1, true);
    option(AudioManager::kEventOptionMusic, false);
    // A second listener would handle the same event again and could log another pause.
    EXPECT_EQ(kinds(), (Kinds{"music", "pause_music"}));
}
