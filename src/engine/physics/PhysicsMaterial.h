// Physics: what a shape is made of. See PhysicsWorld.h for what the folder owns.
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
