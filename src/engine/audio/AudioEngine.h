// Audio: the one place sound leaves the program. AudioEngine is the interface the game plays
// through; SdlMixerAudioEngine drives a real device, SilentAudioEngine stands in when there is
// none, RecordingAudioEngine logs every request for tests and the headless runner.
//
// Paths are asset paths, found through FileUtils. One background music at a time; effects are
// fire-and-forget.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The engine in use; a SilentAudioEngine until a host sets another.
    static AudioEngine& getInstance();
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    // Replaces any background music; the same path starts again from its beginning.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Each of these does nothing when no background music was started.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;

    // Answers an id for the playing effect, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;

    // Background and foreground: silences the whole device without touching what is paused or
    // playing, so the game's own switches stay as they are.
    virtual void setDevicePaused(bool paused) = 0;
};

}  // namespace engine
