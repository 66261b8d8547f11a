#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::restartCount() {
    tick_ = 0;
    for (Node* node : nodes_) {
        if (!node) continue;
        for (auto& a : node->actions_)
            if (a) a->firstTick_ = std::min<uint64_t>(a->firstTick_, 1);
    }
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->getTarget()) {
        // One action steps one node; running it twice would step it twice a tick.
        logLine("ActionManager: an action that is already running cannot be run again (clone it)");
        return;
    }
    RefPtr<Action> keep(action);
    action->firstTick_ = tick_ + 1;
    target->actions_.emplace_back(action);
    if (target->actionSlot_ < 0) {
        target->actionSlot_ = std::ptrdiff_t(nodes_.size());
        nodes_.push_back(target);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAt(Node* target, std::size_t index) {
    RefPtr<Action> action = std::move(target->actions_[index]);
    if (target->actionLock_ > 0) {
        // Being stepped: leave a hole, swept when the step is over.
        target->actions_[index] = nullptr;
    } else {
        target->actions_.erase(target->actions_.begin() + std::ptrdiff_t(index));
    }
    if (action && action->getTarget()) action->stop();
    if (target->actionLock_ == 0 && target->actions_.empty()) forget(target);
}

void ActionManager::forget(Node* target) {
    if (target->actionSlot_ < 0) return;
    nodes_[std::size_t(target->actionSlot_)] = nullptr;
    target->actionSlot_ = -1;
    if (!updating_) {
        // Sweep the trailing holes so the list does not grow with nodes that come and go.
        while (!nodes_.empty() && nodes_.back() == nullptr) nodes_.pop_back();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getTarget();
    if (!target) return;
    auto& list = target->actions_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == action) {
            removeAt(target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    auto& list = target->actions_;
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]) removeAt(target, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) return;
    auto& list = target->actions_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->getTag() == tag) {
            removeAt(target, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (const auto& a : target->actions_)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    if (!target) return 0;
    return std::size_t(std::count_if(target->actions_.begin(), target->actions_.end(),
                                     [](const RefPtr<Action>& a) { return bool(a); }));
}

std::size_t ActionManager::nodeCount() const {
    return std::size_t(
        std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n != nullptr; }));
}

void ActionManager::update() {
    updating_ = true;
    const std::size_t n = nodes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = nodes_[i];
        if (!node || !node->isRunning() || node->isPaused()) continue;
        RefPtr<Node> keepNode(node);  // an action may remove the node from the tree
        ++node->actionLock_;
        // Index walk: actions run from inside a step are appended and wait for the next tick.
        for (std::size_t k = 0; k < node->actions_.size(); ++k) {
            RefPtr<Action> action = node->actions_[k];
            if (!action || action->firstTick_ > tick_) continue;
            action->step();
            // The step may have stopped it (or every action of the node) already.
            if (action->isDone() && k < node->actions_.size() && node->actions_[k] == action) {
                node->actions_[k] = nullptr;
                if (action->getTarget()) action->stop();
            }
            // Pausing the node from inside a step holds the rest until it resumes.
            if (node->isPaused() || !node->isRunning()) break;
        }
        --node->actionLock_;
        if (node->actionLock_ == 0) {
            std::erase_if(node->actions_, [](const RefPtr<Action>& a) { return !a; });
            if (node->actions_.empty()) forget(node);
        }
    }
    updating_ = false;
    // Compact: drop the holes and renumber the slots.
    std::size_t w = 0;
    for (std::size_t r = 0; r < nodes_.size(); ++r) {
        if (!nodes_[r]) continue;
        nodes_[r]->actionSlot_ = std::ptrdiff_t(w);
        nodes_[w++] = nodes_[r];
    }
    nodes_.resize(w);
}

}  // namespace engine
