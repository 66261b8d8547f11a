/*
 * Turns sound requests into entries stamped with a frame and keeps a small model of what would be
 * heard. An empty musicPath_ means no music, and then pause, resume, rewind and stop change
 * nothing and leave no entry. Preloads go to a list of their own.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>
#include <utility>

namespace engine {

RecordingAudioEngine::RecordingAudioEngine(std::function<uint64_t()> frameSource)
    : frames_(std::move(frameSource)) {}

void RecordingAudioEngine::note(const char* kind, const std::string& path, bool loop) {
    // Without a frame source the entry gets frame 0.
    entries_.push_back(Entry{frames_ ? frames_() : 0, kind, path, loop});
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    // A new track also ends a pause left by the old one.
    musicPaused_ = false;
    note("music", path, loop);
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    if (musicPath_.empty()) return;
    musicPaused_ = true;
    note("pause_music");
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    if (musicPath_.empty()) return;
    musicPaused_ = false;
    note("resume_music");
}

void RecordingAudioEngine::rewindBackgroundMusic() {
    if (musicPath_.empty()) return;
    note("rewind_music");
}

void RecordingAudioEngine::stopBackgroundMusic() {
    if (musicPath_.empty()) return;
    // Clearing the path marks the music as stopped, so a second stop or a late resume returns
    // early.
    musicPath_.clear();
    musicPaused_ = false;
    note("stop_music");
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
    note("effect", path, loop);
    // Ids count up from 1, since 0 stands for an effect that is not playing.
    return nextEffect_++;
}

void RecordingAudioEngine::pauseAllEffects() {
    effectsPaused_ = true;
    note("pause_effects");
}

void RecordingAudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    note("resume_effects");
}

void RecordingAudioEngine::stopAllEffects() {
    note("stop_effects");
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    // Each path is kept once, in the order of first request.
    if (std::find(preloaded_.begin(), preloaded_.end(), path) == preloaded_.end())
        preloaded_.push_back(path);
}

void RecordingAudioEngine::setDevicePaused(bool paused) {
    devicePaused_ = paused;
    note(paused ? "device_pause" : "device_resume");
}

std::vector<RecordingAudioEngine::Entry> RecordingAudioEngine::plays() const {
    std::vector<Entry> out;
    // These names must match the kinds the two play methods pass to note().
    for (const Entry& e : entries_)
        if (e.kind == "music" || e.kind == "effect") out.push_back(e);
    return out;
}

}  // namespace engine
