#include "gameplay/TiltFilter.h"

namespace {

// Keeps 95 % of the old value so the heap drifts with the phone's lean rather than its jitter.
constexpr float kKeep = 0.95f;
constexpr float kTake = 0.05f;
constexpr float kGravityPerG = 200.0f;

float gFilteredX = 0;
float gFilteredY = 0;

}  // namespace

engine::Vec2 TiltFilter::gravityForSample(double x, double y) {
    gFilteredX = float(x) * kTake + gFilteredX * kKeep;
    gFilteredY = float(y) * kTake + gFilteredY * kKeep;
    return {gFilteredX * kGravityPerG, gFilteredY * kGravityPerG};
}

void TiltFilter::resetForTest() {
    gFilteredX = 0;
    gFilteredY = 0;
}
