/*
 * Moves a node by setting start plus a share of the offset. The position is written whole, so two
 * moves at once on one node overwrite each other instead of adding up. MoveTo reuses the same
 * fields but works out its offset at the start.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return createWith<MoveBy>([&](MoveBy& a) { return a.initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, Vec2 delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read anew at each start, so a repeated MoveBy carries on from where the last round ended.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return createWith<MoveTo>([&](MoveTo& a) { return a.initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, Vec2 position) {
    end_ = position;
    return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which sets start_. A second run from the end point has a zero
    // offset.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // Land exactly on the point, free of rounding in start + delta.
    if (!target_) return;
    target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

}  // namespace engine
