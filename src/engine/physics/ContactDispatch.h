// Physics (internal): Box2D's hooks into a world. ContactDispatch.cpp keeps the whole way from a
// hook to the handlers in one place, since Box2D calls the hooks for hundreds of contacts a step.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Box2D mixes friction by square root and restitution by maximum; the game's materials are meant
// to multiply, so every touching contact gets the products before it is solved. Its 16-bit filter
// is replaced by the bodies' 32-bit masks.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;
    void PreSolve(b2Contact* c, const b2Manifold*) override;
    void PostSolve(b2Contact* c, const b2ContactImpulse*) override;

private:
    PhysicsWorld& world_;
};

}  // namespace engine
