/*
 * Ties a listener to one event name by deriving its id from that name, then passes matching events
 * to its callback.
 */
#include "engine/event/EventCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createWith<EventListenerCustom>(
        [&](EventListenerCustom& l) { return l.init(eventName, std::move(callback)); });
}

bool EventListenerCustom::init(const std::string& eventName,
                               std::function<void(EventCustom*)> callback) {
    // On false createWith releases the object, so create() returns null.
    if (eventName.empty()) return false;
    // Needed before registration, because add() files the listener under its current id.
    setListenerId(EventCustom::listenerIdFor(eventName));
    callback_ = std::move(callback);
    return true;
}

void EventListenerCustom::onEvent(Event* event) {
    if (callback_) callback_(static_cast<EventCustom*>(event));
}

}  // namespace engine
