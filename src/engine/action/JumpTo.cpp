/*
 * Moves a node along a straight line and adds a parabolic lift to y. The start point is read when
 * the run begins, while the end point stays fixed. Every update computes the position afresh from
 * these, so no error builds up.
 */
#include "engine/action/JumpTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return createWith<JumpTo>(
        [&](JumpTo& a) { return a.initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, Vec2 position, float height, int jumps) {
    end_ = position;
    height_ = height;
    // With zero hops f would stay 0 and the path would be flat.
    jumps_ = std::max(jumps, 1);
    return ActionInterval::initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setPosition(end_);
        return;
    }
    // Each hop is the parabola 4h·f·(1−f) over its share f of the way, on top of the straight line.
    float f = std::fmod(t * float(jumps_), 1.0f);
    // With height 40 and 2 jumps, t = 0.25 gives f = 0.5 and a lift of 40; t = 0.5 gives f = 0,
    // back on the line.
    float lift = height_ * 4 * f * (1 - f);
    Vec2 line = start_ + (end_ - start_) * t;
    target_->setPosition(Vec2(line.x, line.y + lift));
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

}  // namespace engine
