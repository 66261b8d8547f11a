// Action: turning a node by an angle (degrees, clockwise positive).
#pragma once

#include "engine/action/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace engine
