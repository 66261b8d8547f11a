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
// Puts the node where the body is, without the node telling the body back.
void placeNode(Node* node, Vec2 worldPosition, float rotation);
// The physics world of the node's scene, or null.
PhysicsWorld* worldOf(Node* node);

}  // namespace nodelink
}  // namespace engine
