#include "engine/physics/NodeLink.h"

#if __has_include("engine/scene/Node.h") && __has_include("engine/scene/Scene.h")
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#define CANDYBOX_HAVE_NODE 1
#endif

namespace engine::nodelink {

#ifdef CANDYBOX_HAVE_NODE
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
#else
Vec2 worldPosition(Node*) {
    return {};
}
float rotation(Node*) {
    return 0;
}
void placeNode(Node*, Vec2, float) {}
PhysicsWorld* worldOf(Node*) {
    return nullptr;
}
#endif

}  // namespace engine::nodelink
