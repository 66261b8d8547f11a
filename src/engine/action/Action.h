// Action: the base of everything a node can run over time.
//
// Actions advance in whole ticks of the 60 Hz step. A finite action lasts
// round(seconds * 60) ticks and ends on its last one: a 0.5 s move ends on its 30th tick. An
// action of zero ticks (a call-back, a zero-length move) does all its work on its first tick, and
// inside a sequence it does it on the same tick as the step before it ends.
#pragma once

#include <cstdint>

#include "engine/action/ActionPool.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Ticks the action lasts; kForever for one that never ends.
    static constexpr int kForever = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances the action by one tick.
    virtual void step() = 0;
    virtual bool isDone() const = 0;
    // Called when the action ends or is stopped; the target is let go.
    virtual void stop() { target_ = nullptr; }
    virtual int getDurationTicks() const = 0;
    // A fresh copy, not started, for running the same thing on another node.
    virtual Action* clone() const = 0;

    // Every action lives in the action pool; the size given back is that of the whole object,
    // the destructor being virtual.
    static void* operator new(std::size_t bytes) { return ActionPool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) {
        ActionPool::deallocate(block, bytes);
    }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;  // not owned: the target owns its actions

private:
    friend class ActionManager;
    int tag_ = -1;
    uint64_t firstTick_ = 0;
};

// An action with a length, stepped through update(t) with t from 0 to 1.
class ActionInterval : public Action {
public:
    float getDuration() const { return duration_; }
    int getDurationTicks() const override { return ticks_; }
    int getElapsedTicks() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return elapsed_ >= (ticks_ > 0 ? ticks_ : 1); }
    // t is the fraction done, reaching exactly 1 on the last tick.
    virtual void update(float t) = 0;

protected:
    bool initWithDuration(float seconds);

    float duration_ = 0;
    int ticks_ = 0;
    int elapsed_ = 0;
};

// An action that happens at once.
class ActionInstant : public Action {
public:
    int getDurationTicks() const override { return 0; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
    }
    void step() override;
    bool isDone() const override { return done_; }
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
