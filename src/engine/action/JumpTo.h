// Action: jumping to a point along `jumps` parabolic hops of the given height.
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Math.h"

namespace engine {

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    bool initWithDuration(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace engine
