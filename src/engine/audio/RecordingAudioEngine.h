// Audio: the stand-in at the sound device's edge, for tests and the headless runner. It plays
// nothing, keeps the state a real device would have (which music, paused or not) and records
// every request with the frame it came in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class RecordingAudioEngine : public AudioEngine {
public:
    struct Entry {
        uint64_t frame;
        // "music" and "effect" for plays; "pause_music", "resume_music", "rewind_music",
        // "stop_music", "pause_effects", "resume_effects", "stop_effects", "device_pause",
        // "device_resume" for the rest.
        std::string kind;
        std::string path;  // plays only
        bool loop = false;
    };

    explicit RecordingAudioEngine(std::function<uint64_t()> frameSource);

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

    const std::vector<Entry>& entries() const { return entries_; }
    // Only the plays ("music" and "effect"), in order.
    std::vector<Entry> plays() const;
    void clear() { entries_.clear(); }

    // What a listener would hear now.
    const std::string& musicPath() const { return musicPath_; }
    bool isMusicPlaying() const { return !musicPath_.empty() && !musicPaused_; }
    bool areEffectsPaused() const { return effectsPaused_; }
    bool isDevicePaused() const { return devicePaused_; }
    const std::vector<std::string>& preloaded() const { return preloaded_; }

private:
    void note(const char* kind, const std::string& path = "", bool loop = false);

    std::function<uint64_t()> frames_;
    std::vector<Entry> entries_;
    std::vector<std::string> preloaded_;
    std::string musicPath_;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    bool devicePaused_ = false;
    unsigned nextEffect_ = 1;
};

}  // namespace engine
