// Physics (internal): what a body needs from the node it rides on. Bodies live in scene
// coordinates, nodes in their parent's.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Node;
class PhysicsWorld;

namespace nodelink {

// The node's position in scene coordinates and its rotation, degrees clockwise.
Vec2 worldPosition(Node* node);
float rotation(Node* node);
// Puts nodes where their bodies are, without the nodes telling the bodies back. After a step
// most bodies share a parent, whose world-to-node transform is then worked out once for them all.
class NodePlacer {
public:
    void place(Node* node, Vec2 worldPosition, float rotation);

private:
    const Node* parent_ = nullptr;  // the parent of the last node placed; toParent_ is its own
    Affine toParent_;
};
// The physics world of the node's scene, or null.
PhysicsWorld* worldOf(Node* node);

}  // namespace nodelink
}  // namespace engine
