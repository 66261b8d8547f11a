// EventTouch: a phase of one or more touches.
#pragma once

#include <vector>

#include "engine/event/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    // One phase covers all the touches, so a finger that moves and one that lifts need separate
    // events.
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch, "__touch"), code_(code), touches_(std::move(touches)) {}

    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    // Plain pointers hold no reference: the sender must keep the touches alive while the event is
    // used.
    std::vector<Touch*> touches_;
};

}  // namespace engine
