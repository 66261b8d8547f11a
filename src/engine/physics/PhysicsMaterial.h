// Physics: rigid bodies over Box2D, in design units. A PhysicsWorld belongs to a scene and is
// stepped once per tick; a PhysicsBody rides on a node, follows it onto and off the stage and
// moves it after every step; contacts reach EventListenerPhysicsContact listeners through the
// engine's event dispatcher. Box2D and its metres stay inside this folder.
#pragma once

namespace engine {

// What a shape is made of. When two shapes touch, their friction and their restitution combine
// by product, so a shape of restitution 0 never bounces off anything.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr bool operator==(const PhysicsMaterial&) const = default;
};

inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

}  // namespace engine
