#include "engine/physics/NodeLink.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::nodelink {

Vec2 worldPosition(Node* node) {
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

float rotation(Node* node) {
    return node->getRotation();
}

void NodePlacer::place(Node* node, Vec2 position, float degrees) {
    // Placing a child does not move its parent, so the transform holds for a run of siblings;
    // any other node placed in between, even one without a parent, starts the run again.
    const Node* parent = node->getParent();
    if (parent != parent_) {
        parent_ = parent;
        if (parent) toParent_ = parent->getWorldToNodeTransform();
    }
    node->setPhysicsTransform(parent ? toParent_.apply(position) : position, degrees);
}

PhysicsWorld* worldOf(Node* node) {
    Scene* scene = node->getScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

}  // namespace engine::nodelink
