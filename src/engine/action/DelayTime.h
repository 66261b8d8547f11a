// Action: waiting, the gap between the steps of a sequence.
#pragma once

#include "engine/action/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override { return create(duration_); }
};

}  // namespace engine
