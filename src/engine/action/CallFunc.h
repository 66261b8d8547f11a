// Action: instant steps for sequences, calling back and removing the node.
#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool initWithFunction(std::function<void()> fn);
    void execute() override;
    CallFunc* clone() const override { return create(fn_); }

private:
    std::function<void()> fn_;
};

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
