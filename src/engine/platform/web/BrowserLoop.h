// Platform (web): the browser's frame loop. The browser calls back once per displayed frame and
// nothing may block inside the call, so a host runs its due ticks there and returns.
#pragma once

namespace engine::web {

using FrameCallback = void (*)(void* context);

// Returns at once; from the next displayed frame on, the browser calls `callback` each frame.
void runFrames(FrameCallback callback, void* context);
void stopFrames();

// A monotonic clock, in seconds.
double nowSeconds();

// Tells the page the first frame is on the canvas (window.candyboxFirstFrame = true), for the
// page's own checks and the browser tests.
void markFirstFrame();

}  // namespace engine::web
