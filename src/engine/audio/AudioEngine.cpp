/*
 * Holds the engine in use, makes a silent one on demand, and gives that silent engine its single
 * notice. Music and effects both pass through noteSilence(), so whichever is asked for first logs
 * the line and later requests add nothing.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/app/Runtime.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& current() {
    // Put back, no engine is chosen: the next use makes the silent one, unless one is set.
    static auto* const engine = Runtime::get().keep(
        new std::unique_ptr<AudioEngine>(), [](std::unique_ptr<AudioEngine>& e) { e.reset(); });
    return *engine;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    std::unique_ptr<AudioEngine>& e = current();
    if (!e) e = std::make_unique<SilentAudioEngine>();
    return *e;
}

// The previous engine is destroyed here, so a reference taken earlier from getInstance() must not
// be used afterwards. Passing null brings the silent engine back at the next use.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    current() = std::move(engine);
}

void SilentAudioEngine::noteSilence() {
    if (told_) return;
    told_ = true;
    log("AudioEngine: no sound device; music and effects stay silent");
}

void SilentAudioEngine::playBackgroundMusic(const std::string&, bool) {
    noteSilence();
}

unsigned SilentAudioEngine::playEffect(const std::string&, bool, float, float, float) {
    noteSilence();
    return 0;
}

}  // namespace engine
