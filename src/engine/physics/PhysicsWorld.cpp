#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Box2dUnits.h"
#include "engine/physics/ContactDispatch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/NodeLink.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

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
