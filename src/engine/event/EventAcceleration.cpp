/*
 * Creates the accelerometer listener and unpacks each event into the sample its function receives.
 */
#include "engine/event/EventAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(
    std::function<void(const Acceleration&, Event*)> fn) {
    return createWith<EventListenerAcceleration>(
        [&](EventListenerAcceleration& l) { return l.init(std::move(fn)); });
}

bool EventListenerAcceleration::init(std::function<void(const Acceleration&, Event*)> fn) {
    callback_ = std::move(fn);
    return true;
}

// The cast relies on the dispatcher choosing listeners by id, which here is the one
// EventAcceleration carries.
void EventListenerAcceleration::onEvent(Event* event) {
    if (callback_) callback_(static_cast<EventAcceleration*>(event)->getAcceleration(), event);
}

}  // namespace engine
