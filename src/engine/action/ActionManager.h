// The action runner: steps every running action once per tick, in the order the nodes first got
// an action and, on a node, in the order the actions were run. An action run during tick F, or
// between ticks F and F + 1, takes its first step on tick F + 1. A node's actions wait while it is
// off the stage or paused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    void beginTick(uint64_t tick) { tick_ = tick; }
    // See Scheduler::restartCount.
    void restartCount();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update();

    // Nodes that have at least one action.
    std::size_t nodeCount() const;

private:
    void forget(Node* target);
    void removeAt(Node* target, std::size_t index);

    uint64_t tick_ = 0;
    std::vector<Node*> nodes_;  // slots of nodes that lost their last action are null until swept
    bool updating_ = false;
};

}  // namespace engine
