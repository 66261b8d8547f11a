// Platform (SDL): SIGTERM and SIGINT as a request to end the game. The handler only records the
// signal; the desktop loop looks at it every pass and in every wait, then ends the game as a
// closed window does, so the store is flushed on the way out and the exit code is 0.
#pragma once

namespace engine {

// Installs the handlers for SIGTERM and SIGINT (SDL's own are left out: they turn a signal into a
// quit event, which a loop that is waiting may not read for a while).
void installStopSignal();
// The signal that asked the game to end, or 0.
int stopSignal();

}  // namespace engine
