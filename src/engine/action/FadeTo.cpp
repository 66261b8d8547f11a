/*
 * Fades opacity in a straight line from the value read at the start to a fixed goal. FadeIn and
 * FadeOut reuse it with goals of 255 and 0. Neither sets a starting opacity, so a FadeIn on an
 * opaque node shows no change.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWith<FadeTo>([&](FadeTo& a) { return a.initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    to_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = float(from_) + (float(to_) - float(from_)) * t;
    // Rounds to nearest: from 255 to 0 at t = 0.5, 127.5 becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

FadeIn* FadeIn::create(float duration) {
    return createWith<FadeIn>([&](FadeIn& a) { return a.initWithDuration(duration, 255); });
}

FadeOut* FadeOut::create(float duration) {
    return createWith<FadeOut>([&](FadeOut& a) { return a.initWithDuration(duration, 0); });
}

}  // namespace engine
