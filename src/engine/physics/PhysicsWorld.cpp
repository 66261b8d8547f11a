#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <optional>

#include "engine/physics/Box2dUnits.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/NodeLink.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
}

}  // namespace

// Box2D's hooks. Box2D mixes friction by square root and restitution by maximum; the game's
// materials are meant to multiply, so every touching contact gets the products before it is
// solved. Its 16-bit filter is replaced by the bodies' 32-bit masks.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        PhysicsBody* a = bodyOf(fa);
        PhysicsBody* b = bodyOf(fb);
        // A body that has left the world but waits for the step to end touches nothing new.
        if (!a || !b) return false;
        return (a->category_ & b->collision_) && (b->category_ & a->collision_);
    }

    void BeginContact(b2Contact* c) override {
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

    void EndContact(b2Contact* c) override {
        std::optional<PhysicsContact> contact = world_.contacts_.take(c);
        if (contact) world_.notify(*contact, PhysicsContact::EventCode::Separate);
    }

    void PreSolve(b2Contact* c, const b2Manifold*) override {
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

    void PostSolve(b2Contact* c, const b2ContactImpulse*) override {
        PhysicsContact* entry = world_.contacts_.find(c);
        if (!entry || entry->rejected_) return;
        PhysicsContact contact = *entry;
        world_.notify(contact, PhysicsContact::EventCode::PostSolve);
    }

private:
    PhysicsWorld& world_;
};

PhysicsWorld* PhysicsWorld::create() {
    return createWith<PhysicsWorld>([](PhysicsWorld&) { return true; });
}

PhysicsWorld::PhysicsWorld()
    : callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetGravity(b2units::toMetres(gravity_));
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // No handler hears about a world that is going away; the bodies keep where they were and
    // forget it.
    contacts_.clear();
    for (const RefPtr<PhysicsBody>& body : bodies_) {
        body->keepState();
        body->world_ = nullptr;
        body->b2_ = nullptr;
    }
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (gravity == gravity_) return;
    gravity_ = gravity;
    world_->SetGravity(b2units::toMetres(gravity));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

bool PhysicsWorld::locked() const {
    return world_->IsLocked();
}

void PhysicsWorld::step(float dt) {
    if (paused_ || dt <= 0) return;
    {
        RollCallHold hold(*this);
        world_->Step(dt, b2units::kVelocityIterations, b2units::kPositionIterations);
    }
    applyPending();
    syncNodes();
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->world_ == this) return;
    if (body->world_) body->world_->removeBody(body);
    RefPtr<PhysicsBody> keep(body);
    body->world_ = this;
    body->worldIndex_ = bodies_.size();
    bodies_.push_back(keep);
    if (locked()) {
        pendingCreate_.push_back(keep);
    } else {
        createBox2dBody(body);
    }
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->world_ != this) return;
    RefPtr<PhysicsBody> keep(body);  // the list may hold the last reference
    separateAll(body);
    detachBox2dBody(body);
    body->world_ = nullptr;
    // The list's order means nothing, so the last body fills the gap (a pop takes out thirty).
    const std::size_t gap = body->worldIndex_;
    if (gap != bodies_.size() - 1) {
        bodies_[gap] = std::move(bodies_.back());
        bodies_[gap]->worldIndex_ = gap;
    }
    bodies_.pop_back();
    std::erase(pendingCreate_, keep);
    std::erase(pendingRefresh_, keep);
}

void PhysicsWorld::createBox2dBody(PhysicsBody* body) {
    b2BodyDef def;
    def.type = body->dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.position = b2units::toMetres(body->position_);
    def.angle = b2units::toAngle(body->rotation_);
    def.linearVelocity = b2units::toMetres(body->velocity_);
    def.angularVelocity = b2units::toAngle(body->angularVelocity_);
    def.linearDamping = body->linearDamping_;
    def.gravityScale = body->gravityEnabled_ ? 1.0f : 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    b2Body* b = world_->CreateBody(&def);
    body->b2_ = b;

    for (const PhysicsBody::Shape& s : body->shapes()) {
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (s.kind == PhysicsBody::Shape::Kind::Circle) {
            circle.m_p = b2units::toMetres(s.center);
            circle.m_radius = b2units::toMetres(s.radius);
            fd.shape = &circle;
        } else {
            // Box2D keeps a skin of b2_polygonRadius around polygons; the box is made that much
            // smaller so that the skin, the surface bodies actually rest on, is where it was asked.
            // (Never below Box2D's slop: a tiny box must not turn inside out.)
            auto core = [](float half) {
                return std::max(b2units::toMetres(half) - b2_polygonRadius, b2_linearSlop);
            };
            box.SetAsBox(core(s.halfExtents.x), core(s.halfExtents.y), b2units::toMetres(s.center),
                         0);
            fd.shape = &box;
        }
        fd.density = body->material_.density * b2units::kUnitsPerMetre * b2units::kUnitsPerMetre;
        fd.friction = body->material_.friction;
        fd.restitution = body->material_.restitution;
        b->CreateFixture(&fd);
    }
    // Box2D works the mass out again each time a fixture with density joins a body, so after the
    // last one only the body's own mass, if any, is left to put on.
    if (body->dynamic_ && body->material_.density > 0) {
        body->overrideMass();
    } else {
        body->applyMass();
    }
}

void PhysicsWorld::detachBox2dBody(PhysicsBody* body) {
    b2Body* b = body->b2_;
    if (!b) return;
    body->keepState();  // for when it comes back
    body->b2_ = nullptr;
    if (locked()) {
        // Box2D cannot lose a body mid-step. Until the step ends it stays as an anonymous
        // ghost that the callbacks ignore.
        b->GetUserData().pointer = 0;
        pendingDestroy_.push_back(b);
    } else {
        world_->DestroyBody(b);
    }
}

void PhysicsWorld::separateAll(PhysicsBody* body) {
    if (contacts_.empty() || !body->b2_) return;
    // The body's own contact list, not every reported pair: a pop of thirty pieces looks at
    // thirty short lists. They wait on a stack of the world's own, since a handler may take
    // another body out and report its contacts on top of these.
    const std::size_t first = separating_.size();
    for (b2ContactEdge* e = body->b2_->GetContactList(); e; e = e->next) {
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

void PhysicsWorld::refreshAfterStep(PhysicsBody* body) {
    RefPtr<PhysicsBody> keep(body);
    if (std::find(pendingRefresh_.begin(), pendingRefresh_.end(), keep) == pendingRefresh_.end()) {
        pendingRefresh_.push_back(keep);
    }
}

void PhysicsWorld::applyPending() {
    for (b2Body* b : pendingDestroy_) world_->DestroyBody(b);
    pendingDestroy_.clear();
    // A body created now starts where its node stands at the end of the step.
    std::vector<RefPtr<PhysicsBody>> create = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (const RefPtr<PhysicsBody>& body : create) {
        if (body->world_ == this && !body->b2_) createBox2dBody(body.get());
    }
    std::vector<RefPtr<PhysicsBody>> refresh = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    for (const RefPtr<PhysicsBody>& body : refresh) {
        if (body->world_ == this) body->refreshBox2d();
    }
}

void PhysicsWorld::syncNodes() {
    nodelink::NodePlacer placer;
    for (const RefPtr<PhysicsBody>& body : bodies_) {
        b2Body* b = body->b2_;
        if (!body->node_ || !b || b->GetType() == b2_staticBody) continue;
        placer.place(body->node_, b2units::toUnits(b->GetPosition()),
                     b2units::toDegrees(b->GetAngle()));
    }
}

}  // namespace engine
