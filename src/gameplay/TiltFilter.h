// Gameplay: the low-pass filter that turns accelerometer samples into the box's gravity.
#pragma once

#include "engine/core/Math.h"

class TiltFilter {
public:
    // Feeds one sample (in g) through the one filter the whole program shares, and answers the
    // gravity it gives (design units per second squared). The state outlives every game scene, so
    // a new game starts from where the last sample left it.
    static engine::Vec2 gravityForSample(double x, double y);
    // Back to the state the program starts with; for tests.
    static void resetForTest();
};
