// Action: an action run again and again (RepeatForever) or a given number of times (Repeat).
#pragma once

#include "engine/action/Action.h"

namespace engine {

// Has no end of its own: it runs until something stops it.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    bool initWithAction(Action* inner);
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return false; }
    void stop() override;
    // Tells containers that no length can be given; Sequence passes it on, and Repeat refuses such
    // an action.
    int getDurationTicks() const override { return kForever; }
    RepeatForever* clone() const override;
    Action* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    // True between the inner action's start and its stop.
    bool innerStarted_ = false;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* inner, unsigned times);
    bool initWithAction(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    void step() override;
    // With times_ at 0 it is done before any step.
    bool isDone() const override { return done_ >= times_; }
    void stop() override;
    int getDurationTicks() const override;
    Repeat* clone() const override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 1;
    // Rounds finished in this run; startWithTarget sets it back to 0.
    unsigned done_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
