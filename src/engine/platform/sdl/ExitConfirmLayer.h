// Platform (SDL): the leave-the-game question drawn in the game itself, for a machine where the
// system cannot show a message box. It lies over everything and takes every touch until answered.
#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {

class ExitConfirmLayer : public Layer {
public:
    static constexpr int kZOrder = 1 << 20;

    // Puts the question on the running scene; `onYes` runs when the player confirms. False when
    // no scene runs (nothing to draw it on).
    static bool show(std::function<void()> onYes);
    bool initWithAnswer(std::function<void()> onYes);

private:
    void answer(bool yes);

    std::function<void()> onYes_;
    engine::Rect yesBox_, noBox_;
};

}  // namespace engine
