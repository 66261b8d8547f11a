/*
 * Runs an inner action over and over, without end or for a set number of rounds. Both classes
 * start the inner action lazily in step, pass ticks to it, and stop it when a round ends.
 * innerStarted_ marks an open round, so stop reaches the inner action just when it is running.
 */
#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(Action* inner) {
    return createWith<RepeatForever>([&](RepeatForever& a) { return a.initWithAction(inner); });
}

bool RepeatForever::initWithAction(Action* inner) {
    if (!inner) return false;
    inner_ = inner;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = false;
}

void RepeatForever::step() {
    if (!target_) return;
    if (!innerStarted_) {
        inner_->startWithTarget(target_);
        innerStarted_ = true;
    }
    // This may stop the repeat itself from a call-back; target_ is then null and the inner action
    // has already been stopped.
    inner_->step();
    // A round of zero ticks runs once a tick rather than without end.
    if (target_ && inner_->isDone()) {
        inner_->stop();
        innerStarted_ = false;
    }
}

void RepeatForever::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

Repeat* Repeat::create(Action* inner, unsigned times) {
    return createWith<Repeat>([&](Repeat& a) { return a.initWithAction(inner, times); });
}

bool Repeat::initWithAction(Action* inner, unsigned times) {
    // An endless inner action would never finish its first round, and its length could not be
    // multiplied.
    if (!inner || inner->getDurationTicks() == kForever) return false;
    inner_ = inner;
    times_ = times;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::step() {
    bool tickUsed = false;
    // Rounds of zero ticks all run within one call. Otherwise one tick is spent per call: 2 rounds
    // of 3 ticks end on the 6th.
    while (target_ && done_ < times_) {
        bool instant = inner_->getDurationTicks() == 0;
        // The next timed round waits for the next tick.
        if (!instant && tickUsed) return;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        inner_->step();
        if (!instant) tickUsed = true;
        if (!target_ || !inner_->isDone()) return;
        inner_->stop();
        innerStarted_ = false;
        ++done_;
    }
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

int Repeat::getDurationTicks() const {
    return inner_->getDurationTicks() * int(times_);
}

Repeat* Repeat::clone() const {
    // The copy gets its own inner action, as an action holds the state of its run.
    return create(inner_->clone(), times_);
}

}  // namespace engine
