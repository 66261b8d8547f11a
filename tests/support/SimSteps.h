// Test support: driving the headless runner as a player would, a frame at a time.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "host/sim/SimRunner.h"

namespace simsteps {

// Runs frames until `done` holds with no fade running; false when it never did.
bool runUntil(host::SimRunner& run, const std::function<bool()>& done, int maxFrames);
bool sceneIs(unsigned type);
bool overlayOpen(unsigned type);
// A tap as the runner's input file gives it: down on one frame, up on the next.
void tap(host::SimRunner& run, engine::Vec2 at);

}  // namespace simsteps
