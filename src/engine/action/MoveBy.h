// Action: moving a node, by an offset or to a point.
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Math.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool initWithDuration(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    Vec2 delta_;
    Vec2 start_;
};

// The offset is taken when the move starts, from wherever the node is then.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool initWithDuration(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    Vec2 end_;
};

}  // namespace engine
