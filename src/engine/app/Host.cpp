#include "engine/app/Host.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class NoHost : public Host {
public:
    void showDialogExit() override { log("showDialogExit: no host to ask, ignored"); }
};

struct HostSlot {
    Host* current = nullptr;
    NoHost fallback;
};

HostSlot& slot() {
    // The reset forgets the host without deleting it.
    static HostSlot* const s =
        Runtime::get().keep(new HostSlot(), [](HostSlot& h) { h.current = nullptr; });
    return *s;
}

}  // namespace

Host& Host::get() {
    HostSlot& s = slot();
    return s.current ? *s.current : s.fallback;
}

void Host::setCurrent(Host* host) {
    slot().current = host;
}

}  // namespace engine
