// Action: instant steps for sequences, calling back and removing the node.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/action/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // The call-back is kept inside the action, which comes from the action pool: in a
    // std::function, one that captures more than two pointers (a flying score label's) would take
    // a heap block of its own at every pop.
    template <std::invocable F>
    static CallFunc* create(F fn);
    // An empty function calls nothing.
    static CallFunc* create(std::function<void()> fn);
    void execute() override;
    CallFunc* clone() const override = 0;

protected:
    virtual void call() = 0;

private:
    template <class F>
    class Holding;
};

template <class F>
class CallFunc::Holding final : public CallFunc {
public:
    explicit Holding(F fn) : fn_(std::move(fn)) {}
    CallFunc* clone() const override { return CallFunc::create(fn_); }

private:
    void call() override { fn_(); }

    F fn_;
};

template <std::invocable F>
CallFunc* CallFunc::create(F fn) {
    auto* action = new Holding<F>(std::move(fn));
    action->autorelease();
    return action;
}

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool initWithFunction(std::function<void(Node*)> fn);
    void execute() override;
    CallFuncN* clone() const override { return create(fn_); }

private:
    std::function<void(Node*)> fn_;
};

// Removes its node from the parent, with clean-up: the node's actions and timers stop.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void execute() override;
    RemoveSelf* clone() const override { return create(); }
};

}  // namespace engine
