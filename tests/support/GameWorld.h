// Test support: the game's world for tests that run it in process. Each test starts from a
// process put back in one call (Runtime::resetForTest), then set up as a host sets it up before
// start-up: a quiet log, an asset root with the data tables read from it, the real store in a
// temporary folder of its own, a recording audio engine at the sound device's edge and the same
// random draws. The harnesses of the game scene, of the screens and of the audio manager all
// stand on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

namespace testenv {

class GameWorld : public ::testing::Test {
protected:
    // The asset root the world reads its tables from.
    explicit GameWorld(std::string root = assetRoot()) : root_(std::move(root)) {}

    // Everything put back, then the world set up anew. A test may call it again to start over.
    void SetUp() override;

    // A new recording engine in place of the last, for tests that read the device's state (what
    // plays, what is paused) and so must not inherit an earlier part of the test's.
    static engine::RecordingAudioEngine& freshAudio();

    // The stage left empty: the director starts over, and a tick drains what the torn-down scene
    // handed over.
    static void clearStage() {
        director().reset();
        director().tick();
    }

    // The recording engine in place (the one SetUp or freshAudio set).
    static engine::RecordingAudioEngine* audio();
    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

private:
    std::string root_;
};

}  // namespace testenv
