/*
 * Counts each request to leave and logs it, without ending anything.
 */
#include "host/sim/SimHost.h"

#include "engine/core/Log.h"

namespace host {

void SimHost::showDialogExit() {
    ++exitRequests_;
    engine::logLine("host: exit requested");
}

}  // namespace host
