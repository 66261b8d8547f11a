/*
 * Turns a node by a fixed angle, measured from its rotation at the start of the run. Repeated runs
 * therefore add up.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return createWith<RotateBy>(
        [&](RotateBy& a) { return a.initWithDuration(duration, deltaDegrees); });
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped: from 350 by 20, the end is 370, which keeps the turn in one
    // direction.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

}  // namespace engine
