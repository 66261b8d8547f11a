// Action: steps one after another. A step of zero ticks runs on the same tick as the end of the
// step before it, so a call-back after a 0.5 s move runs on the move's 30th tick.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class Sequence : public Action {
public:
    // Null steps are skipped.
    static Sequence* create(std::initializer_list<Action*> steps);
    static Sequence* create(std::span<Action* const> steps);
    static Sequence* create(const std::vector<Action*>& steps) {
        return create(std::span<Action* const>(steps));
    }
    template <class... A>
    static Sequence* create(Action* first, A*... rest) {
        return create({first, rest...});
    }
    bool initWithActions(std::span<Action* const> steps);

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return index_ >= steps_.size(); }
    void stop() override;
    int getDurationTicks() const override;
    Sequence* clone() const override;

private:
    std::vector<RefPtr<Action>, ActionPoolAllocator<RefPtr<Action>>> steps_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
