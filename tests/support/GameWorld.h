// Test support: the game's process-wide world for tests that run it in process — a quiet log, an
// asset root with the data tables read from it, the real store in a temporary folder, and a
// recording audio engine at the sound device's edge. The harnesses of the game scene, of the
// screens and of the audio manager all stand on it.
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
    // Once per process (later calls do nothing): the log kept off stderr, the asset root, a store
    // folder, the recording audio engine and the data tables of that root.
    static void openWorld(const std::string& root = assetRoot());

    // Each test starts on a store of its own, with no sound recorded and the same random draws.
    void SetUp() override;

    // A new recording engine in place of the last, for tests that read the device's state (what
    // plays, what is paused) and so must not inherit an earlier test's.
    static engine::RecordingAudioEngine& freshAudio();

    // The stage left empty: the director starts over, and a tick drains what the torn-down scene
    // handed over.
    static void clearStage() {
        director().reset();
        director().tick();
    }

    static engine::RecordingAudioEngine* audio() { return audioSlot(); }
    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

private:
    static engine::RecordingAudioEngine*& audioSlot();
};

}  // namespace testenv
