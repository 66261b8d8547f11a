/*
 * Runs a list of actions in order, with index_ at the current one. Steps are started as their turn
 * comes, so a step that reads its node's state sees what earlier steps left. One call spends at
 * most one tick on timed steps, while steps of zero ticks run along with it.
 */
#include "engine/action/Sequence.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<Action*> steps) {
    return create(std::span<Action* const>(steps.begin(), steps.size()));
}

Sequence* Sequence::create(std::span<Action* const> steps) {
    return createWith<Sequence>([&](Sequence& s) { return s.initWithActions(steps); });
}

bool Sequence::initWithActions(std::span<Action* const> steps) {
    steps_.reserve(steps.size());
    for (Action* a : steps)
        if (a) steps_.emplace_back(a);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    currentStarted_ = false;
}

void Sequence::step() {
    bool tickUsed = false;
    while (target_ && index_ < steps_.size()) {
        // Holds a reference so the action stays alive through its own call-backs.
        RefPtr<Action> current = steps_[index_];
        bool instant = current->getDurationTicks() == 0;
        // For a 2-tick move, a call-back and a 3-tick wait, tick 2 ends the move and runs the
        // call-back; the wait takes ticks 3 to 5.
        if (!instant && tickUsed) return;  // its first tick is the next one
        if (!currentStarted_) {
            current->startWithTarget(target_);
            currentStarted_ = true;
        }
        current->step();
        if (!instant) tickUsed = true;
        // A step may have stopped this sequence (a call-back that stops its node's actions).
        if (!target_) return;
        if (!current->isDone()) return;
        current->stop();
        currentStarted_ = false;
        ++index_;
    }
}

void Sequence::stop() {
    // Later steps were never started, so the current one alone needs stopping.
    if (currentStarted_ && index_ < steps_.size()) steps_[index_]->stop();
    currentStarted_ = false;
    Action::stop();
}

int Sequence::getDurationTicks() const {
    int total = 0;
    for (const auto& a : steps_) {
        int d = a->getDurationTicks();
        // One endless step makes the whole sequence endless.
        if (d == kForever) return kForever;
        total += d;
    }
    return total;
}

Sequence* Sequence::clone() const {
    std::vector<Action*> copies;
    for (const auto& a : steps_) copies.push_back(a->clone());
    return create(copies);
}

}  // namespace engine
