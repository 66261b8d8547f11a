/*
 * Adds the listener to the roll call's list; the cast holds while kListenerId carries no other
 * event type.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return engine::create<EventListenerPhysicsContact>();
}

void EventListenerPhysicsContact::onEvent(Event* event) {
    static_cast<EventPhysicsContactRollCall*>(event)->listeners.emplace_back(this);
}

}  // namespace engine
