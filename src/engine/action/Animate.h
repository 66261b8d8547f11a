// Action: frame animations. An Animation is a list of sprite frames shown for a fixed time each,
// a number of times over; Animate plays one on a sprite.
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/resource/SpriteFrameCache.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                              unsigned loops);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }
    // Whether the sprite gets back the frame it had before, when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Runs on a Sprite; on any other node it only takes its time.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
