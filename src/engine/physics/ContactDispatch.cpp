// How a contact reaches its listeners. See EventPhysicsContactRollCall for why the step's
// contacts do not each go through the dispatcher.
#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

std::vector<RefPtr<EventListenerPhysicsContact>> rollCall() {
    EventPhysicsContactRollCall call;
    if (EventDispatcher* d = Director::getInstance().getEventDispatcher()) d->dispatchEvent(&call);
    return std::move(call.listeners);
}

// The dispatcher's own rule, asked again at each contact: a listener removed, disabled or
// paused by an earlier handler hears nothing more.
bool stillHears(const EventListenerPhysicsContact& l) {
    if (!l.isRegistered() || !l.isEnabled()) return false;
    Node* node = l.getAssociatedNode();
    return !node || (node->isRunning() && !node->isPaused());
}

}  // namespace

void PhysicsWorld::withRollCall(const std::function<void()>& work) {
    // Nested (a handler removing a body mid-step) it keeps the roll call already held.
    if (rollCallHeld_) {
        work();
        return;
    }
    listeners_ = rollCall();
    rollCallHeld_ = true;
    work();
    rollCallHeld_ = false;
    listeners_.clear();
}

bool PhysicsWorld::notify(PhysicsContact& contact, PhysicsContact::EventCode code) {
    contact.code_ = code;
    // Outside a step or a body's leaving the listeners are asked afresh.
    std::vector<RefPtr<EventListenerPhysicsContact>> fresh;
    if (!rollCallHeld_) fresh = rollCall();
    const auto& listeners = rollCallHeld_ ? listeners_ : fresh;
    bool accepted = true;
    for (const auto& l : listeners) {
        if (!stillHears(*l)) continue;
        RefPtr<Node> keepNode(l->getAssociatedNode());
        accepted = l->handle(contact) && accepted;
        contact.code_ = code;  // a nested contact event of a handler's making may have changed it
    }
    return accepted;
}

}  // namespace engine
