#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

namespace engine::web {

void runFrames(FrameCallback callback, void* context) {
    // 0 frames per second: the browser's own display rate (requestAnimationFrame). Not an
    // endless loop either: main returns, and the runtime stays for the callbacks.
    emscripten_set_main_loop_arg(callback, context, 0, false);
}

void stopFrames() {
    emscripten_cancel_main_loop();
}

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void markFirstFrame() {
    EM_ASM(window.candyboxFirstFrame = true;);
}

}  // namespace engine::web
