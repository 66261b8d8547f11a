// Headless runner: what a dump says of the game itself (the frame, language, scenes, the store, the
// board), shared by the runner's dump and the browser build's Module.candyboxDump().
#pragma once

#include <cstdint>
#include <string>

#include "host/sim/JsonWriter.h"

namespace host {

// Writes the game's keys into the object `w` has open.
void writeGameState(JsonWriter& w, int64_t frame);

// The same keys as one JSON object of their own.
std::string gameStateJson(int64_t frame);

}  // namespace host
