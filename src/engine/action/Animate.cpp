/*
 * Plays the frames of an Animation on a sprite by turning elapsed ticks into a frame index. The
 * start remembers the sprite's current frame, the updates swap in new ones, and stop can put the
 * old one back. One Animation may serve several Animates, since progress lives in the Animate.
 */
#include "engine/action/Animate.h"

#include <algorithm>

#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    return createWith<Animation>(
        [&](Animation& a) { return a.initWithSpriteFrames(frames, delayPerUnit, loops); });
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned loops) {
    // Null frames are dropped and take no time.
    for (SpriteFrame* f : frames)
        if (f) frames_.emplace_back(f);
    delay_ = std::max(delayPerUnit, 0.0f);
    loops_ = loops;
    return true;
}

Animate* Animate::create(Animation* animation) {
    return createWith<Animate>([&](Animate& a) { return a.initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    // Refused because update and stop use the animation unchecked.
    if (!animation) return false;
    animation_ = animation;
    // The duration is read once here, so a later setLoops changes how this time is split, not its
    // length.
    return ActionInterval::initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update sets a frame.
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    std::size_t n = frames.size();
    std::size_t units = n * std::max(animation_->getLoops(), 1u);
    // Frame k covers ticks [k, k + 1) x (ticks per frame) counted from the first step, so each
    // frame shows for its own delay and the first one shows on the first step.
    std::size_t pos = units - 1;
    // With 3 frames, 2 loops and 12 ticks, units is 6: step 3 gives 2 * 6 / 12 = 1, and step 7
    // gives 3, which wraps to frame 0.
    if (ticks_ > 0) pos = std::size_t(elapsed_ - 1) * units / std::size_t(ticks_);
    std::size_t index = std::min(pos, units - 1) % n;
    if (int(index) == shown_) return;
    shown_ = int(index);
    sprite->setSpriteFrame(frames[index].get());
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    // Applies to a run cut short as well.
    if (sprite && animation_->getRestoreOriginalFrame() && original_)
        sprite->setSpriteFrame(original_.get());
    original_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
