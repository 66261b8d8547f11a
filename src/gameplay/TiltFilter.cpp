#include "gameplay/TiltFilter.h"

namespace {

// Keeps 95 % of the old value so the heap drifts with the phone's lean rather than its jitter.
constexpr float kKeep = 0.95f;
constexpr float kTake = 0.05f;
constexpr float kGravityPerG = 200.0f;

}  // namespace

engine::Vec2 TiltFilter::gravityForSample(double x, double y) {
    filteredX_ = float(x) * kTake + filteredX_ * kKeep;
    filteredY_ = float(y) * kTake + filteredY_ * kKeep;
    return {filteredX_ * kGravityPerG, filteredY_ * kGravityPerG};
}
