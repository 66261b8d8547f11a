#include "engine/event/EventMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create() {
    return engine::create<EventListenerMouse>();
}

void EventListenerMouse::onEvent(Event* event) {
    // A copy: the handler may remove this listener.
    auto handler = onMouseScroll;
    if (handler) handler(static_cast<EventMouse*>(event));
}

}  // namespace engine
