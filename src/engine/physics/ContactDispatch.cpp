// How a contact travels from Box2D's hooks to the listeners' handlers, all in one unit so that the
// compiler can make it one short path: Box2D calls the hooks for hundreds of contacts a step. See
// EventPhysicsContactRollCall for why the step's contacts do not each go through the dispatcher.
#include "engine/physics/ContactDispatch.h"

#include <box2d/box2d.h>

#include <optional>

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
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

PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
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
    return notifyAfresh(contact, code);
}

bool PhysicsWorld::notifyAfresh(PhysicsContact& contact, PhysicsContact::EventCode code) {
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

void PhysicsWorld::separateAll(PhysicsBody* body) {
    if (contacts_.empty() || !body->b2_) return;
    // The body's own contact list, not every reported pair: a pop of thirty pieces looks at
    // thirty short lists. They wait on a stack of the world's own, since a handler may take
    // another body out and report its contacts on top of these.
    const std::size_t first = separating_.size();
    for (b2ContactEdge* e = body->b2_->GetContactList(); e; e = e->next) {
        // Only touching contacts are reported (Box2D ends each one before it stops touching);
        // the others are mere neighbours, not worth a look-up.
        if (!e->contact->IsTouching()) continue;
        if (std::optional<PhysicsContact> contact = contacts_.take(e->contact))
            separating_.push_back(*contact);
    }
    if (separating_.size() == first) return;
    {
        // One roll call for all of them, as a step takes one for all of its contacts.
        RollCallHold hold(*this);
        for (std::size_t i = first; i < separating_.size(); ++i) {
            PhysicsContact contact = separating_[i];
            notify(contact, PhysicsContact::EventCode::Separate);
        }
    }
    separating_.erase(separating_.begin() + std::ptrdiff_t(first), separating_.end());
}

bool PhysicsWorld::Callbacks::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    PhysicsBody* a = bodyOf(fa);
    PhysicsBody* b = bodyOf(fb);
    // A body that has left the world but waits for the step to end touches nothing new.
    if (!a || !b) return false;
    return (a->category_ & b->collision_) && (b->category_ & a->collision_);
}

void PhysicsWorld::Callbacks::BeginContact(b2Contact* c) {
    PhysicsBody* a = bodyOf(c->GetFixtureA());
    PhysicsBody* b = bodyOf(c->GetFixtureB());
    if (!a || !b) return;
    if (!(a->category_ & b->contactTest_) || !(b->category_ & a->contactTest_)) return;
    auto [entry, fresh] = world_.contacts_.insert(c, PhysicsContact(a, b, a->node_, b->node_));
    if (!fresh) return;
    // The handler may remove either node, which erases the entry: it hears a copy, and the
    // entry is looked up again.
    PhysicsContact contact = *entry;
    if (world_.notify(contact, PhysicsContact::EventCode::Begin)) return;
    if (PhysicsContact* again = world_.contacts_.find(c)) again->rejected_ = true;
}

void PhysicsWorld::Callbacks::EndContact(b2Contact* c) {
    std::optional<PhysicsContact> contact = world_.contacts_.take(c);
    if (contact) world_.notify(*contact, PhysicsContact::EventCode::Separate);
}

void PhysicsWorld::Callbacks::PreSolve(b2Contact* c, const b2Manifold*) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    c->SetFriction(fa->GetFriction() * fb->GetFriction());
    c->SetRestitution(fa->GetRestitution() * fb->GetRestitution());
    PhysicsContact* entry = world_.contacts_.find(c);
    if (!entry) return;
    PhysicsContact contact = *entry;
    if (contact.rejected_ || !world_.notify(contact, PhysicsContact::EventCode::PreSolve)) {
        // Box2D enables every contact again at each update, so this holds for one step.
        c->SetEnabled(false);
    }
}

void PhysicsWorld::Callbacks::PostSolve(b2Contact* c, const b2ContactImpulse*) {
    PhysicsContact* entry = world_.contacts_.find(c);
    if (!entry || entry->rejected_) return;
    PhysicsContact contact = *entry;
    world_.notify(contact, PhysicsContact::EventCode::PostSolve);
}

}  // namespace engine
