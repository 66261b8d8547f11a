// How a contact reaches its listeners. See EventPhysicsContactRollCall for why the step's
// contacts do not each go through the dispatcher.
#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

using Listeners = std::vector<RefPtr<EventListenerPhysicsContact>>;

// Fills `into`, empty, with the listeners that hear, in the dispatcher's order. The event takes
// the caller's buffer for the length of the dispatch, so a roll call allocates nothing once the
// buffer has grown.
void rollCall(Listeners& into) {
    EventPhysicsContactRollCall call;
    call.listeners.swap(into);
    if (EventDispatcher* d = Director::getInstance().getEventDispatcher()) d->dispatchEvent(&call);
    into.swap(call.listeners);
}

// The dispatcher's own rule, asked again at each contact: a listener removed, disabled or
// paused by an earlier handler hears nothing more.
bool stillHears(const EventListenerPhysicsContact& l) {
    if (!l.isRegistered() || !l.isEnabled()) return false;
    Node* node = l.getAssociatedNode();
    return !node || (node->isRunning() && !node->isPaused());
}

}  // namespace

PhysicsWorld::RollCallHold::RollCallHold(PhysicsWorld& world) : world_(world) {
    if (world_.rollCallHeld_) return;
    rollCall(world_.listeners_);
    world_.rollCallHeld_ = true;
    taken_ = true;
}

PhysicsWorld::RollCallHold::~RollCallHold() {
    if (!taken_) return;
    world_.rollCallHeld_ = false;
    world_.listeners_.clear();
}

bool PhysicsWorld::notify(PhysicsContact& contact, PhysicsContact::EventCode code) {
    if (rollCallHeld_) return tell(listeners_, contact, code);
    // Outside a step or a body's leaving the listeners are asked afresh.
    Listeners fresh;
    rollCall(fresh);
    return tell(fresh, contact, code);
}

bool PhysicsWorld::tell(const Listeners& listeners, PhysicsContact& contact,
                        PhysicsContact::EventCode code) {
    contact.code_ = code;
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
