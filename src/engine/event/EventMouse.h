// The mouse where a touch screen has nothing like it: the pointer resting with no button held
// (and its leaving the window), and the wheel. A held button makes the mouse a touch
// (EventTouch).
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventMouse : public Event {
public:
    enum class MouseEventType { Move, Leave, Scroll };
    static constexpr const char* kListenerId = "__mouse";

    // Wheel steps: y above zero away from the player (scrolling up), x above zero to the right.
    EventMouse(float scrollX, float scrollY)
        : Event(Type::Mouse, kListenerId),
          mouseType_(MouseEventType::Scroll),
          scrollX_(scrollX),
          scrollY_(scrollY) {}
    // A move to `location` (design units), or the leave (the location means nothing then).
    EventMouse(MouseEventType type, Vec2 location)
        : Event(Type::Mouse, kListenerId), mouseType_(type), location_(location) {}

    MouseEventType getMouseEventType() const { return mouseType_; }
    Vec2 getLocation() const { return location_; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }

private:
    MouseEventType mouseType_;
    Vec2 location_;
    float scrollX_ = 0;
    float scrollY_ = 0;
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    EventListenerMouse() : EventListener(EventMouse::kListenerId) {}
    bool init() { return true; }

    std::function<void(EventMouse*)> onMouseMove;   // the pointer moved with no button held
    std::function<void(EventMouse*)> onMouseLeave;  // the pointer left the window
    std::function<void(EventMouse*)> onMouseScroll;

    bool checkAvailable() const override { return onMouseMove || onMouseLeave || onMouseScroll; }
    void onEvent(Event* event) override;
};

}  // namespace engine
