// Headless runner: the host the game sees in a headless run. There is no one to ask, so a request
// to leave is only recorded (the dump's host.exit_requested).
#pragma once

#include "engine/app/Host.h"

namespace host {

class SimHost : public engine::Host {
public:
    void showDialogExit() override;
    bool exitRequested() const { return exitRequests_ > 0; }
    int exitRequests() const { return exitRequests_; }

private:
    int exitRequests_ = 0;
};

}  // namespace host
