/*
 * Creates mouse listeners and hands each mouse event to the callback for its type.
 */
#include "engine/event/EventMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create() {
    return engine::create<EventListenerMouse>();
}

void EventListenerMouse::onEvent(Event* event) {
    auto* mouse = static_cast<EventMouse*>(event);
    using Type = EventMouse::MouseEventType;
    // Copies: the handler may remove this listener.
    auto handler = mouse->getMouseEventType() == Type::Move    ? onMouseMove
                   : mouse->getMouseEventType() == Type::Leave ? onMouseLeave
                                                               : onMouseScroll;
    // The chosen callback may be empty, as checkAvailable is content with one of the three.
    if (handler) handler(mouse);
}

}  // namespace engine
