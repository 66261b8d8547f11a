/*
 * Tests three audio back ends behind the same kind of requests: the SDL mixer on a real or dummy
 * driver, a recorder that only notes what was asked, and the silent default. The mixer tests share
 * a fixture that opens a fresh engine for each test, and they play generated tones long enough to
 * be still sounding when counted. Two things outside the engines matter: the Director's tick,
 * which separates one moment's effects from the next, and the recent log lines, which are cleared
 * first and then counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"
#include "support/TestEnv.h"

using engine::RecordingAudioEngine;
using engine::SdlMixerAudioEngine;
namespace fs = std::filesystem;

namespace {

// A short mono 16-bit PCM tone, long enough to still be playing while a test looks.
std::string writeTone(const std::string& dir, const std::string& name, double seconds) {
    // At this rate five seconds are 110250 samples, or 220500 bytes of data.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = samples * 2;
    std::string path = (fs::path(dir) / name).string();
    std::ofstream out(path, std::ios::binary);
    // Numbers go out as they lie in memory, which matches the little-endian WAV format on a
    // little-endian host only.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size field leaves out its own first 8 bytes: 44 bytes of header minus 8 gives the 36.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
    // The stream closes as the function returns, so the caller gets the path of a finished file.
    return path;
}

int countLogLines(const std::string& word) {
    int n = 0;
    // Adds one for each line that has the word, however often it occurs there.
    for (const std::string& l : engine::recentLogLines()) n += l.find(word) != std::string::npos;
    return n;
}

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearRecentLogLines();
        // The final 0 keeps a driver already set in the environment. This has to come before the
        // engine is created, because SDL looks at the variable when it opens audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = testenv::makeTempDir("audio");
        engine_ = SdlMixerAudioEngine::create();
        // A skip here also skips the test body, so the tests can use the engine without checking
        // it. TearDown still runs, and resetting an empty pointer does nothing.
        if (!engine_) GTEST_SKIP() << "no SDL audio driver, not even the dummy one";
    }
    void TearDown() override { engine_.reset(); }
    std::string dir_;
    std::unique_ptr<SdlMixerAudioEngine> engine_;
};

}  // namespace

TEST_F(SdlMixerTest, ABurstOfEffectsGetsAChannelEach) {
    const std::string tone = writeTone(dir_, "pop.wav", 5.0);
    EXPECT_GE(engine_->channelCount(), 32);
    // More than twice the channels there are at the start, so the engine has to add some: with 32
    // the burst is 69.
    const int burst = engine_->channelCount() * 2 + 5;  // pops that follow each other closely
    for (int i = 0; i < burst; ++i) {
        EXPECT_NE(engine_->playEffect(tone, false, 1.0f, 0.0f, 1.0f), 0u) << i;
        // Without a tick in between, requests for the same file would be merged into one.
        engine::Director::getInstance().tick();
    }
    EXPECT_EQ(engine_->playingEffectCount(), burst);
    EXPECT_GE(engine_->channelCount(), burst);
}

// Every piece of a popped group asks for the pop in the same tick: summed, the copies would clip.
TEST_F(SdlMixerTest, CopiesOfOneEffectInOneTickPlayOnce) {
    const std::string pop = (fs::path(testenv::assetRoot()) / "sounds" / "pop.wav").string();
    const std::string tone = writeTone(dir_, "tone.wav", 5.0);
    const unsigned first = engine_->playEffect(pop, false, 1.0f, 0.0f, 1.0f);
    ASSERT_NE(first, 0u);
    for (int i = 1; i < 30; ++i)
        EXPECT_EQ(engine_->playEffect(pop, false, 1.0f, 0.0f, 1.0f), first);
    EXPECT_EQ(engine_->playingEffectCount(), 1);
    // Another effect in the same tick, or a looping one, still gets its own channel.
    EXPECT_NE(engine_->playEffect(tone, false, 1.0f, 0.0f, 1.0f), first);
    EXPECT_NE(engine_->playEffect(pop, true, 1.0f, 0.0f, 1.0f), first);
    EXPECT_EQ(engine_->playingEffectCount(), 3);
    // Merging ends with the tick: the same file, asked for again, gets a channel of its own while
    // the first copy is still playing.
    engine::Director::getInstance().tick();
    EXPECT_NE(engine_->playEffect(pop, false, 1.0f, 0.0f, 1.0f), first);
    EXPECT_EQ(engine_->playingEffectCount(), 4);
    engine_->stopAllEffects();
}

TEST_F(SdlMixerTest, AFileThatCannotBeOpenedPlaysNothingAndLogsOnce) {
    // This file exists but holds no sound, while the other does not exist at all; both must end
    // the same way.
    const std::string bad = (fs::path(dir_) / "broken.wav").string();
    std::ofstream(bad) << "not a sound";
    const std::string missing = "sounds/never-there.wav";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine_->playEffect(bad, false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_EQ(engine_->playEffect(missing, false, 1.0f, 0.0f, 1.0f), 0u);
        engine_->preloadEffect(missing);
        engine_->playBackgroundMusic(missing, true);
    }
    // Three failed requests for the broken file leave one line. The nine for the missing one leave
    // two, because playing and preloading an effect count as one kind of use and music as another.
    EXPECT_EQ(countLogLines("broken.wav"), 1);
    EXPECT_EQ(countLogLines("never-there.wav"), 2);  // once as an effect, once as music
    EXPECT_EQ(engine_->playingEffectCount(), 0);
    EXPECT_FALSE(engine_->isMusicPlaying());
    engine_->resumeBackgroundMusic();  // nothing was started: nothing to resume
    engine_->rewindBackgroundMusic();
    EXPECT_FALSE(engine_->isMusicPlaying());
}

// The device's pause and the game's own are kept apart, and music sounds only when neither is on.
// Lifting one must not lift the other.
TEST_F(SdlMixerTest, DevicePauseLeavesTheGamesOwnPausesAlone) {
    const std::string tone = writeTone(dir_, "music.wav", 5.0);
    engine_->playBackgroundMusic(tone, true);
    ASSERT_TRUE(engine_->isMusicPlaying());
    engine_->playEffect(tone, true, 1.0f, 0.0f, 1.0f);
    engine_->pauseBackgroundMusic();  // the player's music switch is off

    engine_->setDevicePaused(true);
    EXPECT_TRUE(engine_->isMusicPaused());
    engine_->setDevicePaused(false);
    EXPECT_TRUE(engine_->isMusicPaused()) << "the switch still says off";

    engine_->resumeBackgroundMusic();
    // Now only the device holds the music back, so lifting that pause is enough to make it play
    // again.
    engine_->setDevicePaused(true);
    EXPECT_TRUE(engine_->isMusicPaused());
    engine_->setDevicePaused(false);
    EXPECT_TRUE(engine_->isMusicPlaying());

    engine_->rewindBackgroundMusic();
    EXPECT_TRUE(engine_->isMusicPlaying());
    engine_->stopBackgroundMusic();
    EXPECT_FALSE(engine_->isMusicPlaying());
}

TEST(RecordingAudio, RecordsEachRequestWithItsFrame) {
    uint64_t frame = 1;
    // The recorder asks this function for the frame at each request, so changing the variable
    // moves its clock.
    RecordingAudioEngine rec([&] { return frame; });
    rec.pauseBackgroundMusic();  // no music yet: nothing happens, nothing recorded
    rec.resumeBackgroundMusic();
    EXPECT_TRUE(rec.entries().empty());

    rec.playBackgroundMusic("sounds/menu.ogg", true);
    frame = 7;
    rec.playEffect("sounds/pop.wav", false, 1.0f, 0.0f, 1.0f);
    rec.playEffect("sounds/pop.wav", false, 1.0f, 0.0f, 1.0f);
    frame = 9;
    rec.pauseBackgroundMusic();
    // Pausing the effects is recorded although none is known to be playing, unlike the music pause
    // above, which needed music first.
    rec.pauseAllEffects();
    EXPECT_FALSE(rec.isMusicPlaying());
    EXPECT_TRUE(rec.areEffectsPaused());
    rec.resumeBackgroundMusic();
    rec.resumeAllEffects();
    EXPECT_TRUE(rec.isMusicPlaying());

    const std::vector<std::string> kinds = {"music",         "effect",        "effect",
                                            "pause_music",   "pause_effects", "resume_music",
                                            "resume_effects"};
    // An ASSERT, because the loop below indexes the entries by the length of the expected list.
    ASSERT_EQ(rec.entries().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(rec.entries()[i].kind, kinds[i]);
    // The plays are the entries that start a sound: one music and two effects. The two equal
    // effects in frame 7 both count, since nothing is merged here.
    ASSERT_EQ(rec.plays().size(), 3u);
    EXPECT_EQ(rec.plays()[0].frame, 1u);
    EXPECT_TRUE(rec.plays()[0].loop);
    EXPECT_EQ(rec.plays()[2].frame, 7u);
    EXPECT_EQ(rec.plays()[2].path, "sounds/pop.wav");
    EXPECT_EQ(rec.entries().back().frame, 9u);
}

TEST(SilentAudio, IsTheDefaultAndSaysSoOnce) {
    engine::setLogToStderr(false);
    engine::clearRecentLogLines();
    engine::AudioEngine& e = engine::AudioEngine::getInstance();
    // The pointer form of the cast gives null for any other engine, where the reference form would
    // throw.
    EXPECT_NE(dynamic_cast<engine::SilentAudioEngine*>(&e), nullptr);
    for (int i = 0; i < 3; ++i) {
        e.playBackgroundMusic("sounds/menu.ogg", true);
        EXPECT_EQ(e.playEffect("sounds/pop.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    }
    // Six requests, three for music and three for effects, share a single line.
    EXPECT_EQ(countLogLines("no sound device"), 1);
}
