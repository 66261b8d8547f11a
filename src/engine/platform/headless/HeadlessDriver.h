// Headless platform: the fixed-step driver. Each frame applies that frame's scripted input, runs
// one director tick (as fast as the machine allows, no pacing) and can draw the result. Frames go
// on while the game is in the background, but the game does not tick then.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/headless/ScriptedInput.h"
#include "engine/render/DrawList.h"

namespace engine {

class Application;

class HeadlessDriver {
public:
    HeadlessDriver(Application* app, ScriptedInput* input);

    // Runs the next frame (the first is 1). Dump requests of the input for this frame are added
    // to `dumps`.
    void runFrame(std::vector<std::string>& dumps);
    // The rest of the frame, after whatever the host does with it (draws, dumps): the idle time
    // a window host leaves the picture loader (engine/resource/ImageLoader.h).
    void finishFrame();
    // The running scene's picture as it stands now.
    const DrawList& draw();

    int64_t frame() const { return frame_; }
    // Frames that ran a tick, and the CPU time of each (ms), for --stats.
    const std::vector<double>& tickCpuMs() const { return tickCpuMs_; }
    void setMeasureTicks(bool on);
    // A tick over kSlowTickMs, or one that noted what it did (a screen built, a picture decoded:
    // engine/core/TickNotes.h), with its notes.
    static constexpr double kSlowTickMs = 4.0;
    struct NotedTick {
        int64_t frame = 0;
        double cpuMs = 0;
        std::vector<std::string> notes;
    };
    // The first kMaxNotedTicks of them; the worst tick is kept beside them whatever its rank.
    static constexpr std::size_t kMaxNotedTicks = 200;
    const std::vector<NotedTick>& notedTicks() const { return notedTicks_; }
    const NotedTick& worstTick() const { return worst_; }
    // Runs after the frame's scripted input and before its tick (a bot's taps).
    void setBeforeTick(std::function<void(int64_t frame)> hook) { beforeTick_ = std::move(hook); }

private:
    Application* app_;
    ScriptedInput* input_;
    int64_t frame_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
    DrawList list_;
    bool measure_ = false;
    std::function<void(int64_t)> beforeTick_;
    std::vector<double> tickCpuMs_;
    std::vector<NotedTick> notedTicks_;
    NotedTick worst_;

    void recordTick(double cpuMs);
};

}  // namespace engine
