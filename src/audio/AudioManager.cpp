/*
 * Turns sound ids into audio engine calls, gated by two switches that live in memory and are
 * mirrored in the key-value store. A play looks its id up in the sound table, then tests the
 * switch of its kind, and only then reaches the engine and the observer. loadAllMusic fills the
 * switches from the store and hooks up the option events; until it runs, both stand at on and
 * those events go unheard here.
 */
#include "audio/AudioManager.h"

#include "data/DataManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"

namespace {

// The file an id plays, or null when the id has no record or no path.
const std::string* pathFor(int id) {
    const InfoSound* info = DataManager::getInstance()->getInfoSoundType(id);
    if (!info || info->S_Path.empty()) return nullptr;
    // This points into the table's own record, not at a copy, so use it at once and don't keep it.
    return &info->S_Path;
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    static AudioManager* const instance = [] {
        AudioManager* m = engine::create<AudioManager>();
        m->retain();  // the runtime's reference
        return engine::Runtime::get().keep(m, engine::Runtime::remake<AudioManager>);
    }();
    return instance;
}

void AudioManager::loadAllMusic() {
    DLog::d(">>>>>[AudioManager::loadAllMusic()]");
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // With nothing saved yet, both switches start on. They are read ahead of the listener test
    // below, so a repeated call still refreshes them from the store.
    setbIsOpenMusic(store.getBoolForKey(SavedKeys::kMusicOpen, true));
    setbIsOpenSound(store.getBoolForKey(SavedKeys::kSoundOpen, true));

    // A second call must not add a second pair: every switch would then act twice.
    if (musicListener_) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    musicListener_ = engine::EventListenerCustom::create(
        kEventOptionMusic, [this](engine::EventCustom* e) { onEventOptionMusic(e); });
    soundListener_ = engine::EventListenerCustom::create(
        kEventOptionSound, [this](engine::EventCustom* e) { onEventOptionSound(e); });
    dispatcher->addEventListenerWithFixedPriority(musicListener_.get(), 1);
    dispatcher->addEventListenerWithFixedPriority(soundListener_.get(), 1);
}

void AudioManager::playMusic(int id, bool loop) {
    const std::string* path = pathFor(id);
    // A refused play is dropped, not remembered: if id 1 is asked for while music is off,
    // switching music on later does not start it, as resumeMusic knows no id.
    if (!path || !getbIsOpenMusic()) return;
    engine::AudioEngine::getInstance().playBackgroundMusic(*path, loop);
    if (observer_) observer_("music", id);
}

void AudioManager::playSound(int id, bool loop) {
    const std::string* path = pathFor(id);
    if (!path || !getbIsOpenSound()) return;
    engine::AudioEngine::getInstance().playEffect(*path, loop, 1.0f, 0.0f, 1.0f);
    if (observer_) observer_("effect", id);
}

void AudioManager::pauseMusic() {
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AudioManager::resumeMusic() {
    engine::AudioEngine& engine = engine::AudioEngine::getInstance();
    engine.resumeBackgroundMusic();
    engine.rewindBackgroundMusic();
}

void AudioManager::pauseAllSound() {
    engine::AudioEngine::getInstance().pauseAllEffects();
}

void AudioManager::resumeAllSound() {
    engine::AudioEngine::getInstance().resumeAllEffects();
}

void AudioManager::onEventOptionMusic(engine::EventCustom* event) {
    // Only the pointer is tested, never what it points at: the address of a bool holding false
    // still means on.
    bool on = event->getUserData() != nullptr;
    setbIsOpenMusic(on);
    engine::KeyValueStore::getInstance().setBoolForKey(SavedKeys::kMusicOpen, on);
    DLog::d("music isOpen", on ? 1 : 0);
    if (on)
        resumeMusic();
    else
        pauseMusic();
}

void AudioManager::onEventOptionSound(engine::EventCustom* event) {
    bool on = event->getUserData() != nullptr;
    setbIsOpenSound(on);
    engine::KeyValueStore::getInstance().setBoolForKey(SavedKeys::kSoundOpen, on);
    DLog::d("sound isOpen", on ? 1 : 0);
    // Unlike music, effects are not rewound when they resume.
    if (on)
        resumeAllSound();
    else
        pauseAllSound();
}
