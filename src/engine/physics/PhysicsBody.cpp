/*
 * Keeps a body's settings in its own fields and copies them to Box2D while b2_ is set, so they
 * outlast a stay in a world. Changes that Box2D cannot take during a step go onto the world's
 * refresh list, and refreshBox2d() makes them from the fields once the step is over. Place and
 * velocity are read from Box2D while it holds the body and from the fields otherwise. The node
 * hooks join the two sides: entering adds the body to the scene's world, leaving removes it.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <new>
#include <utility>

#include "engine/app/Runtime.h"
#include "engine/core/FreeBlocks.h"
#include "engine/physics/Box2dUnits.h"
#include "engine/physics/NodeLink.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// A pop frees thirty bodies and the refill makes twenty in the same tick, so the memory of freed
// bodies is kept and handed out again instead of going back to the heap. The list holds at most
// as many blocks as bodies were ever alive at once.
FreeBlocks& freeBodies() {
    static FreeBlocks* const blocks = Runtime::get().keep(new FreeBlocks(sizeof(PhysicsBody)));
    return *blocks;
}

// Thick enough that a piece spawned half inside a wall, or squeezed against it by a full box, is
// always pushed back in: Box2D resolves a circle against the nearest face of a polygon, and the
// inner face stays the nearest until a centre is half this deep.
constexpr float kMinWallThickness = 200;

}  // namespace

PhysicsBody::~PhysicsBody() = default;

void* PhysicsBody::operator new(std::size_t size) {
    // The list's blocks fit exactly a PhysicsBody, so a larger derived class goes to the heap, as
    // does a request the list cannot fill.
    void* block = size == sizeof(PhysicsBody) ? freeBodies().take() : nullptr;
    return block ? block : ::operator new(size);
}

void PhysicsBody::operator delete(void* block, std::size_t size) {
    // Deleting through the virtual destructor passes the real object's size, so this test sorts
    // blocks just as operator new did.
    if (size != sizeof(PhysicsBody)) {
        ::operator delete(block);
        return;
    }
    freeBodies().put(block);
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material) {
    return createWith<PhysicsBody>([&](PhysicsBody& b) {
        // Written as a negation so that NaN is refused along with zero and negative radii.
        if (!(radius > 0)) return false;
        Shape s;
        s.kind = Shape::Kind::Circle;
        s.radius = radius;
        b.addShape(s);
        b.material_ = material;
        return true;
    });
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                        float thickness) {
    return createWith<PhysicsBody>([&](PhysicsBody& b) {
        if (!(size.width > 0 && size.height > 0)) return false;
        const float t = std::max(thickness, kMinWallThickness);
        // For a 100 by 200 box with t = 200, the floor is centred at y = -200 with half height
        // 100, so its top lies at -100, the inside edge.
        const float hw = size.width / 2, hh = size.height / 2;
        // Floor and ceiling run under the side walls, so the corners are closed.
        const Shape walls[4] = {
            {Shape::Kind::Box, {0, -hh - t / 2}, 0, {hw + t, t / 2}},
            {Shape::Kind::Box, {0, hh + t / 2}, 0, {hw + t, t / 2}},
            {Shape::Kind::Box, {-hw - t / 2, 0}, 0, {t / 2, hh}},
            {Shape::Kind::Box, {hw + t / 2, 0}, 0, {t / 2, hh}},
        };
        for (const Shape& wall : walls) b.addShape(wall);
        b.material_ = material;
        b.dynamic_ = false;
        return true;
    });
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic_ == dynamic) return;
    // Stored before the lock is checked, because a deferred refresh takes the type from this
    // field.
    dynamic_ = dynamic;
    if (!b2_) return;
    if (deferWhileLocked()) return;
    b2_->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
    // SetType() works the mass out from the fixtures again, which drops a mass given by setMass().
    applyMass();
}

bool PhysicsBody::deferWhileLocked() {
    if (!world_ || !world_->locked()) return false;
    // The world lists a body once however often this is called, so several changes in one step end
    // in one refresh.
    world_->refreshAfterStep(this);
    return true;
}

void PhysicsBody::setMass(float mass) {
    mass_ = mass;
    applyMass();
}

float PhysicsBody::getMass() const {
    if (b2_) return b2_->GetMass();
    // Without a Box2D body the mass is estimated: a disc of radius 10 and density 0.1 gives about
    // 31.4.
    if (mass_ > 0) return mass_;
    float area = 0;
    for (const Shape& s : shapes()) {
        area += s.kind == Shape::Kind::Circle ? b2_pi * s.radius * s.radius
                                              : 4 * s.halfExtents.x * s.halfExtents.y;
    }
    return dynamic_ ? area * material_.density : 0;
}

void PhysicsBody::applyMass() {
    if (!b2_ || !dynamic_) return;
    if (deferWhileLocked()) return;
    // The density's mass comes back first: overrideMass() scales the inertia from it, and with
    // mass_ at zero or less it is the final mass.
    b2_->ResetMassData();
    overrideMass();
}

void PhysicsBody::overrideMass() {
    if (mass_ <= 0) return;
    b2MassData md;
    b2_->GetMassData(&md);
    // Inertia grows in step with mass: from 2 to 6 the scale is 3. A computed mass of zero leaves
    // the inertia unscaled.
    const float scale = md.mass > 0 ? mass_ / md.mass : 1;
    md.mass = mass_;
    md.I *= scale;
    b2_->SetMassData(&md);
}

void PhysicsBody::setDensity(float density) {
    material_.density = density;
    applyMaterial();
    // Changing a fixture's density leaves the body's mass as it was until the mass data is reset.
    applyMass();
}

void PhysicsBody::setRestitution(float restitution) {
    material_.restitution = restitution;
    applyMaterial();
}

void PhysicsBody::setFriction(float friction) {
    material_.friction = friction;
    applyMaterial();
}

void PhysicsBody::applyMaterial() {
    if (!b2_) return;
    for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) {
        // Density is given per square design unit and Box2D wants it per square metre, hence the
        // factor twice.
        f->SetDensity(material_.density * b2units::kUnitsPerMetre * b2units::kUnitsPerMetre);
        f->SetFriction(material_.friction);
        f->SetRestitution(material_.restitution);
    }
}

void PhysicsBody::setLinearDamping(float damping) {
    linearDamping_ = damping;
    if (b2_) b2_->SetLinearDamping(damping);
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravityEnabled_ = enable;
    if (b2_) b2_->SetGravityScale(enable ? 1.0f : 0.0f);
}

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    applyFilter();
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    applyFilter();
}

void PhysicsBody::applyFilter() {
    // Pairs already in contact were filtered with the old masks; have Box2D ask again.
    if (!b2_ || deferWhileLocked()) return;
    for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (b2_) b2_->SetLinearVelocity(b2units::toMetres(velocity));
}

Vec2 PhysicsBody::getVelocity() const {
    return b2_ ? b2units::toUnits(b2_->GetLinearVelocity()) : velocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2_) b2_->SetAngularVelocity(b2units::toAngle(degreesPerSecond));
}

float PhysicsBody::getAngularVelocity() const {
    return b2_ ? b2units::toDegrees(b2_->GetAngularVelocity()) : angularVelocity_;
}

void PhysicsBody::setPosition(Vec2 position) {
    moveTo(position, getRotation());
}

Vec2 PhysicsBody::getPosition() const {
    return b2_ ? b2units::toUnits(b2_->GetPosition()) : position_;
}

void PhysicsBody::setRotation(float degrees) {
    moveTo(getPosition(), degrees);
}

float PhysicsBody::getRotation() const {
    return b2_ ? b2units::toDegrees(b2_->GetAngle()) : rotation_;
}

void PhysicsBody::moveTo(Vec2 position, float rotation) {
    position_ = position;
    rotation_ = rotation;
    if (!b2_) return;
    if (world_ && world_->locked()) {
        // Tells a requested move from a refresh for another reason; without it, refreshBox2d()
        // could not know whether position_ and rotation_ are newer than Box2D's.
        moved_ = true;
        world_->refreshAfterStep(this);
        return;
    }
    b2_->SetTransform(b2units::toMetres(position), b2units::toAngle(rotation));
    // SetTransform() does not wake a body, so a sleeping one would hang in its new place.
    if (dynamic_) b2_->SetAwake(true);
}

void PhysicsBody::keepState() {
    if (!b2_) return;
    // Must run before b2_ is cleared; createBox2dBody() starts from these four values if the body
    // joins a world again.
    position_ = b2units::toUnits(b2_->GetPosition());
    rotation_ = b2units::toDegrees(b2_->GetAngle());
    velocity_ = b2units::toUnits(b2_->GetLinearVelocity());
    angularVelocity_ = b2units::toDegrees(b2_->GetAngularVelocity());
}

void PhysicsBody::refreshBox2d() {
    if (!b2_) return;
    const b2BodyType type = dynamic_ ? b2_dynamicBody : b2_staticBody;
    if (b2_->GetType() != type) b2_->SetType(type);
    // The world calls this with the step over, so these calls act at once instead of queueing the
    // body again.
    applyMass();
    applyFilter();
    if (std::exchange(moved_, false)) moveTo(position_, rotation_);
}

void PhysicsBody::onNodeEnter(Node* node) {
    if (!node) return;
    node_ = node;
    // Read before the body joins the world, since createBox2dBody() takes its starting place from
    // these fields.
    position_ = nodelink::worldPosition(node);
    rotation_ = nodelink::rotation(node);
    if (PhysicsWorld* world = nodelink::worldOf(node)) {
        // addBody() returns at once for a body already in this world, so the node's place has to
        // be passed on by a move.
        if (world_ == world) {
            moveTo(position_, rotation_);
        } else {
            world->addBody(this);
        }
    }
}

void PhysicsBody::onNodeExit() {
    if (world_) world_->removeBody(this);
    // Cleared after removal, so the body still knows its node while the world takes it out.
    node_ = nullptr;
}

void PhysicsBody::onNodeTransformChanged() {
    // Until onNodeEnter() there is no node to follow; the place is read then.
    if (!node_) return;
    moveTo(nodelink::worldPosition(node_), nodelink::rotation(node_));
}

}  // namespace engine
