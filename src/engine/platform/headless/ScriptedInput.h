// Headless platform: what a scripted run feeds the director. Events are applied at the start of
// their frame, as a host delivers what happened since the last tick: one touch (id 0), at most one
// move per tick (the latest), the mouse resting with no button held, keys, the mouse wheel,
// accelerometer samples, and the app going to the background or coming back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/event/EventKeyboard.h"

namespace engine {

struct ScriptedEvent {
    enum class Kind { Down, Move, Up, Hover, Back, Key, Wheel, Background, Foreground, Tilt, Dump };

    int64_t frame = 0;
    Kind kind = Kind::Down;
    Vec2 point;                   // Down, Move, Up, Hover: design units
    double tilt[3] = {0, 0, 0};   // Tilt: g
    KeyCode key = KeyCode::None;  // Key
    float wheel = 0;              // Wheel: steps, above zero away from the player
    std::string path;             // Dump
};

class Application;

// Delivers one frame's events to the director's input queue and the application's lifecycle.
// Touch events that make no sense for one finger (a move or up with no touch down, a second down)
// are dropped with a log line, the way a real device never produces them.
class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events);

    // Applies every event of `frame` (frames must come in rising order). Dump events are not
    // applied; they are answered in `dumps` for the caller to write after the frame is drawn.
    void applyFrame(int64_t frame, Application* app, std::vector<std::string>& dumps);

    bool touchDown() const { return touchDown_; }
    // The last frame any event names (0 when there are none).
    int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    bool inBackground() const { return background_; }

private:
    void deliverTouch(const ScriptedEvent& e);

    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
    bool touchDown_ = false;
    Vec2 lastPoint_;
    bool background_ = false;
};

}  // namespace engine
