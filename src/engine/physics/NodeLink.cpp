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

void placeNode(Node* node, Vec2 position, float degrees) {
    Node* parent = node->getParent();
    node->setPhysicsTransform(parent ? parent->convertToNodeSpace(position) : position, degrees);
}

PhysicsWorld* worldOf(Node* node) {
    Scene* scene = node->getScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

}  // namespace engine::nodelink
