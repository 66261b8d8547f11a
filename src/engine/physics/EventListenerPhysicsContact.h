// Physics: hears the contacts of the pairs that asked to be reported (see PhysicsBody's masks).
// For each pair the handlers run in the order begin, pre-solve (every step while touching),
// post-solve (after each step that solved it), separate. A begin handler that answers false keeps
// the pair apart until it separates; a pre-solve handler that answers false skips one step.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsContact.h"

namespace engine {

class EventListenerPhysicsContact : public Ref {
public:
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
    std::function<void(PhysicsContact&)> onContactSeparate;

    bool init() { return true; }

    // Runs the handler for the contact's event code; false when a begin or pre-solve handler
    // turned the contact down.
    bool handle(PhysicsContact& contact) const;
};

}  // namespace engine
