// Platform (web): the game on the page's canvas, the browser's counterpart of the desktop loop. The
// browser calls back once per displayed frame and nothing may block inside the call, so each
// frame turns the page's events into touches, runs the 60 Hz ticks that are due and draws. A
// hidden page is the game in the background; the leave question is drawn in the game, and a yes
// ends the game and hands the page back (window.candyboxEnded).
#pragma once

#include <cstdint>

#include "engine/app/Host.h"
#include "engine/platform/sdl/DesktopLoop.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlSession.h"
#include "engine/render/DrawList.h"

namespace engine {

class BrowserLoop : public Host {
public:
    BrowserLoop();
    ~BrowserLoop() override;

    // Opens the canvas at the design size (the page scales it) and starts the game, then
    // returns: the browser runs it from the next displayed frame on. False, with a line on
    // stderr, when the canvas cannot be had.
    bool start(const DesktopGame& game);

    void showDialogExit() override;

    // A monotonic clock, in seconds.
    static double nowSeconds();

    int64_t ticks() const { return ticks_; }

private:
    static void frame(void* self);
    void runFrame();
    void pollEvents();
    void stop();

    SdlSession session_;
    SdlInput input_;
    DrawList list_;
    FramePacer pacer_;
    DesktopGame game_;
    Application* app_ = nullptr;
    double last_ = 0;
    int64_t ticks_ = 0;
    int64_t ticksShown_ = 0;
    bool firstFrameShown_ = false;
};

}  // namespace engine
