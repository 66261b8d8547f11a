// Platform (SDL): turns window events into what the game understands. The mouse and the fingers
// of a touch screen become touches in design units (through the show-all fit), handed to the
// director's input queue, which lets through at most one move per touch per tick; the mouse with
// no button held is a resting pointer (a hover), not a touch. Mouse events that SDL makes up from
// fingers are dropped, so one finger is one touch. Esc (and a phone's back button) is the back key;
// the arrows, Page Up/Down, Return and Space are keys too, and the wheel comes as wheel steps. The
// rest is answered for the host to act on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    enum class Action {
        None,
        Quit,              // the window was closed
        ToggleFullscreen,  // F11
        EnterBackground,   // minimised, hidden or lost the focus
        EnterForeground,   // back on screen with the focus
    };

    // `fit` maps window coordinates (those of the event) to design units.
    Action handle(const SDL_Event& event, const ShowAllFit& fit, Size windowSize);

    bool inBackground() const { return minimized_ || hidden_ || !focused_; }
    // Touches down now (the mouse counts as one while its left button is held).
    std::size_t touchesDown() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

    // The touch id the mouse uses; fingers take the lowest free ids above it.
    static constexpr int kMouseTouchId = 0;

private:
    Action lifecycleChanged(bool wasBackground);
    void cancelAll();
    int fingerTouchId(int64_t fingerId, bool allocate);

    struct Finger {
        int64_t sdlId;
        int touchId;
        Vec2 last;
    };
    std::vector<Finger> fingers_;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    bool minimized_ = false;
    bool hidden_ = false;
    bool focused_ = true;  // a window that never hears about focus (no window manager) plays
};

}  // namespace engine
