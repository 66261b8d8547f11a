// Hosts: the game as the windowed hosts hand it to their loop (the desktop's and the browser's),
// and the seed they play with when none is asked for.
#pragma once

#include <cstdint>

#include "engine/platform/sdl/DesktopLoop.h"

namespace host {

engine::DesktopGame hostGame();

// From the wall clock: another game every start.
uint64_t clockSeed();

}  // namespace host
