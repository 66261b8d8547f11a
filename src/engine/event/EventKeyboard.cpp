#include "engine/event/EventKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return engine::create<EventListenerKeyboard>();
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    // Copies: the handler may remove this listener.
    auto handler = key->isPressed() ? onKeyPressed : onKeyReleased;
    if (handler) handler(key->getKeyCode(), event);
}

}  // namespace engine
