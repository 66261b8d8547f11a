// App: what the game may ask of the host that runs it. Each host implements Host and
// registers itself before the game starts; the game calls Host::get().
#pragma once

namespace engine {

class Host {
public:
    virtual ~Host() = default;

    // Asks the player whether to leave. Returns at once: the host shows its yes/no confirmation
    // between ticks, and a yes ends the game through the application's exit entry, so the frame
    // loop stops at the next frame.
    virtual void showDialogExit() = 0;

    // The registered host, or one that only logs the request when none is registered (a test
    // that builds screens without a host).
    static Host& get();
    // Registers the host (not owned; it must outlive the game). Null unregisters.
    static void setCurrent(Host* host);
};

}  // namespace engine
