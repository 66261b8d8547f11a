// Physics: hears the contacts of the pairs that asked to be reported (see PhysicsBody's masks).
// Register it with the event dispatcher like any listener (the game uses a fixed priority). For
// each pair the handlers run in the order begin, pre-solve (every step while touching),
// post-solve (after each step that solved it), separate. A begin handler that answers false keeps
// the pair apart until it separates; a pre-solve handler that answers false skips one step. With
// several listeners every one is asked and the pair goes ahead only if none refused.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "engine/physics/PhysicsContact.h"

namespace engine {

class EventListenerPhysicsContact : public EventListener {
public:
    // Short enough for std::string to keep inline: the world sends a roll call (below) every step
    // and for every body that leaves while touching.
    static constexpr const char* kListenerId = "__contact";

    static EventListenerPhysicsContact* create();
    bool init() { return true; }

    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
    std::function<void(PhysicsContact&)> onContactSeparate;

    // Runs the handler for the contact's event code; false when a begin or pre-solve handler
    // turned the contact down. Inline: the world calls it for every contact of every step.
    bool handle(PhysicsContact& contact) const {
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

    void onEvent(Event* event) override;

    EventListenerPhysicsContact() : EventListener(kListenerId) {}
};

// A step's contacts go straight to the listeners: Box2D reports hundreds of them per step, too
// many for a dispatch each. Once per step the world sends this event through the dispatcher, and
// every listener that hears it (enabled, its node running and not paused) answers in the
// dispatcher's order.
class EventPhysicsContactRollCall : public Event {
public:
    EventPhysicsContactRollCall() : Event(Type::Other, EventListenerPhysicsContact::kListenerId) {}
    std::vector<RefPtr<EventListenerPhysicsContact>> listeners;
};

}  // namespace engine
