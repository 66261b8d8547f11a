// Platform (SDL): the game in a window, the counterpart of a phone's activity. It owns the window,
// ticks the director at a fixed 60 Hz of real time, presents at most one frame per tick and sleeps
// until the next tick is due, turns window events into touches and lifecycle calls, and puts the
// leave-the-game question up in the game between ticks (the game runs on under it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/ExitConfirmLayer.h"
#include "engine/app/Host.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/DrawList.h"

namespace engine {

class Application;
class SdlRenderDevice;
class SdlWindow;

// What the loop runs: made once the window and the sound device exist.
struct DesktopGame {
    std::string title;
    // Makes the application and starts it (its launch has been called when it returns).
    std::function<Application*()> launch;
    // The application's exit entry: ends the director, so the loop stops at its next frame.
    std::function<void()> exit;
    // The leave-the-game question in the player's language, asked for each time it is shown.
    std::function<ExitQuestion()> exitQuestion;
};

struct DesktopConfig {
    bool software = false;
    int windowWidth = 450, windowHeight = 800;
    // Writes the picture shown after that many ticks to the path, then ends the game.
    std::optional<int64_t> captureTicks;
    std::string capturePath;
    // One byte is written here once the first frame is presented, then the game ends (-1: none).
    int firstFrameFd = -1;
    // On exit, prints the seconds run, ticks, frames presented and the worst frame.
    bool stats = false;
};

// What a run did, for --stats.
struct LoopStats {
    double seconds = 0;
    int64_t ticks = 0;
    int64_t frames = 0;
    double worstFrameSeconds = 0;  // the longest time between two frames presented
};

class DesktopLoop : public Host {
public:
    DesktopLoop();
    ~DesktopLoop() override;

    // Runs the game until it ends; the process exit code.
    int run(const DesktopConfig& config, const DesktopGame& game);
    const LoopStats& stats() const { return stats_; }

    // Returns at once; the question comes up between ticks.
    void showDialogExit() override { exitAsked_ = true; }

private:
    bool open(const DesktopConfig& config, const std::string& title);
    void close();
    // False when the window was closed.
    bool pollEvents();
    void runDueTicks();
    void present(const DesktopConfig& config);
    void restUntilNextTick();
    void askExit();
    bool capture(const std::string& path);
    void enterBackground();
    void enterForeground();
    void printStats() const;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderDevice> device_;
    DesktopGame game_;
    Application* app_ = nullptr;
    SdlInput input_;
    DrawList list_;
    FramePacer pacer_;
    LoopStats stats_;
    double last_ = 0;         // when the pacer was last advanced
    double started_ = 0;      // when the loop began
    double lastFrame_ = -1;   // when the last frame was presented
    int64_t ticksShown_ = 0;  // the tick the last frame showed: none before the first tick
    bool exitAsked_ = false;
    bool inBackground_ = false;
    bool dropBacklog_ = false;
    bool captured_ = false;
    bool notified_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
