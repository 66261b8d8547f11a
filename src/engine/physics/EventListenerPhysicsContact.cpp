#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return engine::create<EventListenerPhysicsContact>();
}

bool EventListenerPhysicsContact::handle(PhysicsContact& contact) const {
    switch (contact.getEventCode()) {
        case PhysicsContact::EventCode::Begin:
            return onContactBegin ? onContactBegin(contact) : true;
        case PhysicsContact::EventCode::PreSolve:
            return onContactPreSolve ? onContactPreSolve(contact) : true;
        case PhysicsContact::EventCode::PostSolve:
            if (onContactPostSolve) onContactPostSolve(contact);
            return true;
        case PhysicsContact::EventCode::Separate:
            if (onContactSeparate) onContactSeparate(contact);
            return true;
    }
    return true;
}

void EventListenerPhysicsContact::onEvent(Event* event) {
    static_cast<EventPhysicsContactRollCall*>(event)->listeners.emplace_back(this);
}

}  // namespace engine
