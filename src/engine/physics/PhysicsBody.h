// Physics: a rigid body that rides on a node. See PhysicsWorld.h for what the folder owns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Body;

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    // A dynamic disc centred on the body.
    static PhysicsBody* createCircle(
        float radius, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT);
    // A static closed box whose inside is exactly `size`, centred on the body. The walls grow
    // outwards from that rectangle and are made much thicker than `thickness` asks, so that
    // nothing pressed hard against them, or spawned half inside them, can cross one.
    static PhysicsBody* createEdgeBox(
        const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
        float thickness = 1);

    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    // A positive mass overrides the one that density and area give (the inertia follows it);
    // zero or less goes back to the density.
    void setMass(float mass);
    float getMass() const;
    // These apply to every shape of the body.
    void setDensity(float density);
    void setRestitution(float restitution);
    void setFriction(float friction);
    const PhysicsMaterial& getMaterial() const { return material_; }
    void setLinearDamping(float damping);
    float getLinearDamping() const { return linearDamping_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravityEnabled_; }

    // A contact between two bodies is solved when (categoryA & collisionB) and
    // (categoryB & collisionA) are both non-zero; it reaches the contact listeners when
    // (categoryA & contactTestB) and (categoryB & contactTestA) are both non-zero, so a body
    // with contact-test 0 is never reported. Defaults: category and collision all bits,
    // contact-test none.
    void setCategoryBitmask(uint32_t bits);
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t bits);
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t bits) { contactTest_ = bits; }
    uint32_t getContactTestBitmask() const { return contactTest_; }

    // Design units per second, world coordinates.
    void setVelocity(Vec2 velocity);
    Vec2 getVelocity() const;
    // Degrees per second, clockwise.
    void setAngularVelocity(float degreesPerSecond);
    float getAngularVelocity() const;

    // The body's place in the world (scene coordinates), rotation in degrees clockwise. A body on
    // a node takes both from the node; these are for bodies used on their own.
    void setPosition(Vec2 position);
    Vec2 getPosition() const;
    void setRotation(float degrees);
    float getRotation() const;

    Node* getNode() const { return node_; }
    // The world the body is in, or null.
    PhysicsWorld* getWorld() const { return world_; }

    // Node hooks (called by Node only): entering the stage puts the body into the world of the
    // node's scene at the node's place, leaving takes it out, and game code moving or turning
    // the node moves the body with it.
    void onNodeEnter(Node* node);
    void onNodeExit();
    void onNodeTransformChanged();

    // Box2D side, for the world and for benchmarks that compare with bare Box2D.
    b2Body* box2dBody() const { return b2_; }

    // Bodies come and go by the dozen in a pop; their memory is reused (PhysicsBody.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    PhysicsBody() = default;
    ~PhysicsBody() override;

private:
    friend class PhysicsWorld;
    template <class T, class Init>
    friend T* createWith(Init&&);

    struct Shape {
        enum class Kind : uint8_t { Circle, Box } kind = Kind::Circle;
        Vec2 center;       // design units, body space
        float radius = 0;  // circle
        Vec2 halfExtents;  // box
    };

    void applyMaterial();
    void applyMass();
    // Puts a mass of the body's own over the one Box2D has just worked out; nothing without one.
    void overrideMass();
    void applyFilter();
    void moveTo(Vec2 position, float rotation);
    // Box2D cannot change a body in the middle of a step (a contact handler running): the
    // change is kept and made when the step ends. True when it was put off.
    bool deferWhileLocked();
    void refreshBox2d();
    // Copies what Box2D holds into the body, before the two part.
    void keepState();

    // A disc has one shape and the edge box four; they live in the body, which a pop makes and
    // frees by the dozen.
    static constexpr std::size_t kMaxShapes = 4;
    std::span<const Shape> shapes() const { return {shapes_.data(), shapeCount_}; }
    void addShape(const Shape& shape) { shapes_.at(shapeCount_++) = shape; }

    std::array<Shape, kMaxShapes> shapes_{};
    std::size_t shapeCount_ = 0;
    PhysicsMaterial material_;
    bool dynamic_ = true;
    bool gravityEnabled_ = true;
    float mass_ = 0;
    float linearDamping_ = 0;
    uint32_t category_ = 0xFFFFFFFFu;
    uint32_t collision_ = 0xFFFFFFFFu;
    uint32_t contactTest_ = 0;

    // Kept while the body is out of the world; read from Box2D while it is in.
    Vec2 position_;
    float rotation_ = 0;
    Vec2 velocity_;
    float angularVelocity_ = 0;

    bool moved_ = false;  // a move waiting for the step to end

    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;  // where the world lists it, while in one
    b2Body* b2_ = nullptr;
};

}  // namespace engine
