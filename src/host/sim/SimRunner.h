// Headless runner: the whole game without a window, driven frame by frame. candybox-sim is a thin
// main around this class; tests drive the same code in process:
//
//   host::SimOptions o;  o.seed = 7;  o.frames = 60;
//   host::SimRunner run(o, testenv::assetRoot());
//   ASSERT_TRUE(run.start()) << run.error();
//   run.runFrames(60);
//   std::string json = run.dumpJson();
//
// One runner at a time per process: it owns the director's run (reset when it goes), the store
// folder, the audio engine and the current host while it lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sim/SimHost.h"
#include "host/sim/SimOptions.h"

class GameApp;

namespace engine {
class Bot;
class HeadlessDriver;
class RecordingAudioEngine;
class Screenshot;
class ScriptedInput;
}  // namespace engine

namespace host {

class SimRunner {
public:
    SimRunner(SimOptions options, std::string assetRoot);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Reads the input, prepares the profile, the audio stand-in, the seed and the host, and starts
    // the game. False with error() set when the options cannot be carried out (exit code 2).
    bool start();
    const std::string& error() const { return error_; }

    // Runs the next frame with its input, dumps and screenshots. False when there was none to run
    // (the game had ended).
    bool step();
    // Runs up to n more frames; answers how many ran.
    int64_t runFrames(int64_t n);
    // The frames a whole run lasts: --frames, else up to the last frame anything asks for.
    int64_t plannedFrames() const;
    // Runs the planned frames and writes the --dump; the process exit code (0, or 1 when a dump
    // or screenshot could not be written; 2 when start() failed).
    int run();

    int64_t frame() const;
    bool ended() const;
    std::string dumpJson() const;
    // --stats as text: the spread of the ticks' CPU times, the worst tick and every tick over
    // 4 ms with what ran in it.
    std::string statsText() const;
    // With --stats, each tick's CPU time (ms), in order.
    const std::vector<double>& tickCpuMs() const;
    // What could not be written so far (dumps, screenshots), one message each.
    const std::vector<std::string>& writeFailures() const { return writeFailures_; }

    SimHost& simHost() { return host_; }
    engine::RecordingAudioEngine* audio() const { return audio_; }
    const std::string& profileDir() const { return profileDir_; }
    uint64_t seed() const { return seed_; }

private:
    bool startRun();
    bool prepareProfile();
    void afterFrame(const std::vector<std::string>& dumps);
    void sampleCounts();
    bool writeDump(const std::string& path);
    bool writeScreenshot(const std::string& path);

    SimOptions options_;
    std::string assetRoot_;
    std::string error_;
    std::string profileDir_;
    bool ownsProfile_ = false;
    uint64_t seed_ = 0;
    bool started_ = false;
    bool failed_ = false;

    SimHost host_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<engine::ScriptedInput> input_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::unique_ptr<engine::Bot> bot_;
    std::unique_ptr<engine::Screenshot> screenshot_;
    engine::RecordingAudioEngine* audio_ = nullptr;  // owned by AudioEngine
    // Eight bytes a play: an hour of play starts some 26,000 sounds, and the runner keeps them all.
    struct AudioPlay {
        uint32_t frame;
        int16_t id;
        bool music;  // else an effect
    };
    std::vector<AudioPlay> audioPlays_;
    std::size_t peakPieces_ = 0;
    int peakParticles_ = 0;
    // Frames of play in a row in which no tap could pop anything, and the most seen.
    int noPopFrames_ = 0;
    int longestNoPop_ = 0;
    int64_t lastInputFrame_ = 0;
    std::vector<std::string> writeFailures_;
};

}  // namespace host
