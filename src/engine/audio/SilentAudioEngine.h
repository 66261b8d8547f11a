// Audio: the engine for a machine without a sound device. It plays nothing and says so once.
#pragma once

#include "engine/audio/AudioEngine.h"

namespace engine {

class SilentAudioEngine : public AudioEngine {
public:
    SilentAudioEngine() = default;
    // For a host that has said why there is no sound already: nothing more is said.
    explicit SilentAudioEngine(bool told) : told_(told) {}

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void rewindBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void setDevicePaused(bool) override {}

private:
    void noteSilence();
    bool told_ = false;
};

}  // namespace engine
