/*
 * Turns ticks into calls on the subclass: update(t) on each step of an interval, execute() once
 * per start of an instant.
 */
#include "engine/action/Action.h"

#include <algorithm>

#include "engine/Scheduler.h"

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(seconds, 0.0f);
    ticks_ = secondsToTicks(duration_);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step() {
    if (isDone()) return;
    ++elapsed_;
    // Of 30 ticks, the first passes 1/30.
    update(ticks_ > 0 ? std::min(1.0f, float(elapsed_) / float(ticks_)) : 1.0f);
}

void ActionInstant::step() {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
