// Physics: rigid bodies over Box2D, in design units. A PhysicsWorld belongs to a scene and is
// stepped once per tick; a PhysicsBody rides on a node, follows it onto and off the stage and
// moves it after every step; contacts reach EventListenerPhysicsContact listeners through the
// engine's event dispatcher. Box2D and its metres (Box2dUnits.h) stay inside this folder.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactTable.h"
#include "engine/physics/PhysicsContact.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class EventListenerPhysicsContact;
class PhysicsBody;

class PhysicsWorld : public Ref {
public:
    static PhysicsWorld* create();

    // Design units per second squared; (0, -980) at creation. A change wakes every body, so a
    // heap at rest follows a new pull at once.
    void setGravity(Vec2 gravity);
    Vec2 getGravity() const { return gravity_; }

    // Advances the world by dt seconds (the director passes 1/60) and then moves every node that
    // carries a body. Does nothing while paused or for dt <= 0.
    void step(float dt);
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }

    // Bodies on nodes come and go with their nodes; these are for bodies used on their own. The
    // world holds a reference to each body it contains. Safe to call from a contact handler:
    // Box2D is then in the middle of a step, and the change is made as soon as the step ends.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    std::size_t getBodyCount() const { return bodies_.size(); }
    const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return bodies_; }

    b2World* box2dWorld() const { return world_.get(); }

    // While it lives, the contact listeners are asked once, up front, for every contact the world
    // reports, as they are for a whole step; a listener added meanwhile hears from the next roll
    // call on, one removed or disabled hears nothing more. The world holds one around each step
    // and each body's leaving; game code that takes many bodies out at once may hold one around
    // them all. Nested it keeps the roll call already held.
    class RollCallHold {
    public:
        explicit RollCallHold(PhysicsWorld& world);
        ~RollCallHold();
        RollCallHold(const RollCallHold&) = delete;
        RollCallHold& operator=(const RollCallHold&) = delete;

    private:
        PhysicsWorld& world_;
        bool taken_ = false;
    };

protected:
    PhysicsWorld();
    ~PhysicsWorld() override;

private:
    friend class PhysicsBody;
    template <class T, class Init>
    friend T* createWith(Init&&);
    class Callbacks;  // Box2D's hooks (ContactDispatch.h)

    bool locked() const;
    void createBox2dBody(PhysicsBody* body);
    void detachBox2dBody(PhysicsBody* body);
    void applyPending();
    void syncNodes();
    // Reports the contacts the body had begun as separated, before it leaves.
    void separateAll(PhysicsBody* body);
    // Runs the handlers of the listeners that hear; false when one turned the contact down.
    // Inline and defined with the contact hooks, their only callers (ContactDispatch.cpp), so
    // that each hook is one short path to the handlers.
    inline bool notify(PhysicsContact& contact, PhysicsContact::EventCode code);
    // The same outside a held roll call: the listeners are asked first.
    bool notifyAfresh(PhysicsContact& contact, PhysicsContact::EventCode code);
    inline static bool tell(const std::vector<RefPtr<EventListenerPhysicsContact>>& listeners,
                            PhysicsContact& contact, PhysicsContact::EventCode code);
    void refreshAfterStep(PhysicsBody* body);

    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    Vec2 gravity_{0, -980};
    bool paused_ = false;
    // Each body knows its place here (PhysicsBody::worldIndex_).
    std::vector<RefPtr<PhysicsBody>> bodies_;
    // Changes asked for during a step, made when it ends.
    std::vector<RefPtr<PhysicsBody>> pendingCreate_;
    std::vector<RefPtr<PhysicsBody>> pendingRefresh_;
    std::vector<b2Body*> pendingDestroy_;
    // Only pairs that asked to be reported are here.
    ContactTable contacts_;
    // Contacts of leaving bodies waiting to be reported as separated (see separateAll).
    std::vector<PhysicsContact> separating_;
    // The contact listeners that hear this step (or this body's leaving), in the dispatcher's
    // order; held while rollCallHeld_ (see RollCallHold). Its buffer is kept from one roll call
    // to the next.
    std::vector<RefPtr<EventListenerPhysicsContact>> listeners_;
    bool rollCallHeld_ = false;
};

}  // namespace engine
