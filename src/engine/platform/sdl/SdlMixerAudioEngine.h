// Platform (SDL): the real sound device, through SDL2_mixer. Copies of one effect asked for in one
// tick (every piece of a popped group asks for the pop) would start in the same instant and add up
// past full scale: they play once, on one channel, and the later asks answer that channel.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class SdlMixerAudioEngine : public AudioEngine {
public:
    static constexpr int kInitialChannels = 32;

    // Opens the default sound device; null (and a log line) when there is none.
    static std::unique_ptr<SdlMixerAudioEngine> create();
    ~SdlMixerAudioEngine() override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    void stopBackgroundMusic() override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void setDevicePaused(bool paused) override;

    // Mixing channels allocated; grows when a burst of effects finds them all busy.
    int channelCount() const;
    int playingEffectCount() const;
    bool isMusicPlaying() const;
    bool isMusicPaused() const;

private:
    struct Impl;
    SdlMixerAudioEngine();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
