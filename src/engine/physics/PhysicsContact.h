// Physics: one touching pair of bodies, as the contact listeners see it.
#pragma once

#include <cstdint>

namespace engine {

class Node;
class PhysicsBody;

class PhysicsContact {
public:
    enum class EventCode : uint8_t { Begin, PreSolve, PostSolve, Separate };

    PhysicsBody* getBodyA() const { return bodyA_; }
    PhysicsBody* getBodyB() const { return bodyB_; }
    // The nodes the bodies ride on (null for a body used without a node).
    Node* getNodeA() const { return nodeA_; }
    Node* getNodeB() const { return nodeB_; }
    EventCode getEventCode() const { return code_; }

    PhysicsContact(PhysicsBody* a, PhysicsBody* b, Node* nodeA, Node* nodeB)
        : bodyA_(a), bodyB_(b), nodeA_(nodeA), nodeB_(nodeB) {}

private:
    friend class PhysicsWorld;

    PhysicsBody* bodyA_;
    PhysicsBody* bodyB_;
    Node* nodeA_;
    Node* nodeB_;
    EventCode code_ = EventCode::Begin;
    // A begin handler that answered false keeps the pair apart until it separates.
    bool rejected_ = false;
};

}  // namespace engine
