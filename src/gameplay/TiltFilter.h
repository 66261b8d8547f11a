// Gameplay: the low-pass filter that turns accelerometer samples into the box's gravity. Each game
// scene holds its own, so a new game starts from a phone at rest.
#pragma once

#include "engine/core/Math.h"

class TiltFilter {
public:
    // Feeds one sample (in g) through the filter and answers the gravity it gives (design units per
    // second squared).
    engine::Vec2 gravityForSample(double x, double y);

private:
    float filteredX_ = 0;
    float filteredY_ = 0;
};
