#include "support/GameWorld.h"

#include <cstdlib>
#include <memory>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace testenv {

void GameWorld::openWorld(const std::string& root) {
    static bool once = [&] {
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance().setAssetRoot(root);
        engine::KeyValueStore::setStoreFolder(makeTempDir("candybox-world"));
        freshAudio();
        DataManager::getInstance()->initDataManager();
        return true;
    }();
    (void)once;
}

void GameWorld::SetUp() {
    engine::KeyValueStore::setStoreFolder(makeTempDir("candybox-world"));
    audio()->clear();
    srand48(12345);
}

engine::RecordingAudioEngine& GameWorld::freshAudio() {
    auto rec = std::make_unique<engine::RecordingAudioEngine>(
        [] { return engine::Director::getInstance().getTotalFrames(); });
    audioSlot() = rec.get();
    engine::AudioEngine::setInstance(std::move(rec));
    return *audioSlot();
}

engine::RecordingAudioEngine*& GameWorld::audioSlot() {
    static engine::RecordingAudioEngine* a = nullptr;
    return a;
}

}  // namespace testenv
