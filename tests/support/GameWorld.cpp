/*
 * Puts the process back to a known state and builds the game's world on it. The order matters: the
 * reset comes first, then the asset root, the store and the audio engine, and last the managers
 * that read from them.
 */
#include "support/GameWorld.h"

#include <cstdlib>
#include <memory>

#include "data/DataManager.h"
#include "data/GameManager.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "gameplay/CandyManager.h"

namespace testenv {

void GameWorld::SetUp() {
    engine::Runtime::get().resetForTest();
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance().setAssetRoot(root_);
    engine::KeyValueStore::setStoreFolder(makeTempDir("candybox-world"));
    freshAudio();
    // A fixed seed makes the draws of the drand48 family the same in each test.
    srand48(12345);
    DataManager::getInstance()->initDataManager();
    // What the managers read when first used, they read from this test's store and tables.
    GameManager::getInstance()->init();
    CandyManager::getInstance()->init();
}

engine::RecordingAudioEngine& GameWorld::freshAudio() {
    auto rec = std::make_unique<engine::RecordingAudioEngine>(
        [] { return engine::Director::getInstance().getTotalFrames(); });
    // The reference is taken before the move, since rec is empty after it.
    engine::RecordingAudioEngine& made = *rec;
    engine::AudioEngine::setInstance(std::move(rec));
    return made;
}

engine::RecordingAudioEngine* GameWorld::audio() {
    // Null when the engine in place is not a recording one.
    return dynamic_cast<engine::RecordingAudioEngine*>(&engine::AudioEngine::getInstance());
}

}  // namespace testenv
