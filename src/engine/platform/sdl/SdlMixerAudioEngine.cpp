#include "engine/platform/sdl/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// Enough for any pop the box can hold, however the channels fill.
constexpr int kMaxChannels = 1024;

// The sound drivers (ALSA above all) print their own complaints straight to stderr when a machine
// has no sound device, a dozen lines for one missing card. Ours is the one line that says what it
// means, so theirs are dropped while the device opens.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

struct SdlMixerAudioEngine::Impl {
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // null: could not be opened
    // The effects started in the current tick, with the channel each plays on.
    uint64_t tick = ~uint64_t(0);
    std::unordered_map<const Mix_Chunk*, int> startedThisTick;
    std::unordered_map<std::string, Mix_Music*> musics;
    std::set<std::string> reported;
    Mix_Music* music = nullptr;
    int musicLoops = 1;
    int channels = 0;
    bool pitchReported = false;
    // What the game itself had paused when the device was paused, so that resuming the device
    // gives back exactly that.
    bool devicePaused = false;
    bool musicPausedBefore = false;
    std::vector<bool> channelPausedBefore;

    std::string resolve(const std::string& path) const {
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        return full.empty() ? path : full;
    }

    void reportOnce(const std::string& path, const char* what) {
        if (!reported.insert(std::string(what) + ":" + path).second) return;
        log("AudioEngine: cannot open %s %s (%s); it stays silent", what, path.c_str(),
            Mix_GetError());
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        // The stream is closed here: SDL_mixer leaks it when the bytes are not a sound.
        Mix_Chunk* c = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(resolve(path).c_str(), "rb")) {
            c = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!c) reportOnce(path, "effect");
        chunks.emplace(path, c);
        return c;
    }

    Mix_Music* musicFor(const std::string& path) {
        auto it = musics.find(path);
        if (it != musics.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(resolve(path).c_str());
        if (!m) reportOnce(path, "music");
        musics.emplace(path, m);
        return m;
    }

    int playOnFreeChannel(Mix_Chunk* c, int loops) {
        int ch = Mix_PlayChannel(-1, c, loops);
        // All channels busy: a pop of many pieces must not drop the effects after it.
        while (ch < 0 && channels < kMaxChannels) {
            channels = Mix_AllocateChannels(std::min(channels * 2, kMaxChannels));
            ch = Mix_PlayChannel(-1, c, loops);
        }
        return ch;
    }
};

SdlMixerAudioEngine::SdlMixerAudioEngine() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::create() {
    std::string failed;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed = std::string("no audio subsystem: ") + SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failed = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failed.empty()) {
        log("AudioEngine: no sound device (%s); the game plays silently", failed.c_str());
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioEngine> e(new SdlMixerAudioEngine());
    e->impl_->channels = Mix_AllocateChannels(kInitialChannels);
    return e;
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : impl_->chunks)
        if (c) Mix_FreeChunk(c);
    for (auto& [path, m] : impl_->musics)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = impl_->musicFor(path);
    Mix_HaltMusic();
    impl_->music = m;
    if (!m) return;
    impl_->musicLoops = loop ? -1 : 1;
    if (Mix_PlayMusic(m, impl_->musicLoops) != 0) {
        log("AudioEngine: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        impl_->music = nullptr;
    }
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    if (impl_->music) Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    if (impl_->music) Mix_ResumeMusic();
}

void SdlMixerAudioEngine::rewindBackgroundMusic() {
    if (!impl_->music) return;
    // Not every decoder can seek; starting the piece again works for all of them.
    bool paused = Mix_PausedMusic() != 0;
    Mix_HaltMusic();
    Mix_PlayMusic(impl_->music, impl_->musicLoops);
    if (paused) Mix_PauseMusic();
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    Mix_HaltMusic();
    impl_->music = nullptr;
}

unsigned SdlMixerAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                         float gain) {
    Mix_Chunk* c = impl_->chunkFor(path);
    if (!c) return 0;
    if (pitch != 1.0f && !impl_->pitchReported) {
        impl_->pitchReported = true;
        log("AudioEngine: pitch is not supported by this device; effects play at their pitch");
    }
    const uint64_t tick = Director::getInstance().getTotalFrames();
    if (tick != impl_->tick) {
        impl_->tick = tick;
        impl_->startedThisTick.clear();
    }
    // A looping effect is meant to be heard on its own; only one-shots are merged.
    if (auto it = impl_->startedThisTick.find(c); !loop && it != impl_->startedThisTick.end())
        return static_cast<unsigned>(it->second) + 1;
    int ch = impl_->playOnFreeChannel(c, loop ? -1 : 0);
    if (ch >= 0 && !loop) impl_->startedThisTick[c] = ch;
    if (ch < 0) {
        log("AudioEngine: no free channel for %s", path.c_str());
        return 0;
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    return static_cast<unsigned>(ch) + 1;
}

void SdlMixerAudioEngine::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    impl_->chunkFor(path);
}

void SdlMixerAudioEngine::setDevicePaused(bool paused) {
    Impl& s = *impl_;
    if (paused == s.devicePaused) return;
    s.devicePaused = paused;
    if (paused) {
        s.musicPausedBefore = Mix_PausedMusic() != 0;
        s.channelPausedBefore.assign(static_cast<std::size_t>(s.channels), false);
        for (int ch = 0; ch < s.channels; ++ch)
            s.channelPausedBefore[static_cast<std::size_t>(ch)] = Mix_Paused(ch) != 0;
        Mix_PauseMusic();
        Mix_Pause(-1);
        return;
    }
    if (!s.musicPausedBefore) Mix_ResumeMusic();
    for (int ch = 0; ch < s.channels; ++ch) {
        auto i = static_cast<std::size_t>(ch);
        if (i >= s.channelPausedBefore.size() || !s.channelPausedBefore[i]) Mix_Resume(ch);
    }
}

int SdlMixerAudioEngine::channelCount() const {
    return impl_->channels;
}

int SdlMixerAudioEngine::playingEffectCount() const {
    return Mix_Playing(-1);
}

bool SdlMixerAudioEngine::isMusicPlaying() const {
    return impl_->music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlMixerAudioEngine::isMusicPaused() const {
    return impl_->music && Mix_PausedMusic();
}

}  // namespace engine
