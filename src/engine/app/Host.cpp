#include "engine/app/Host.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

class NoHost : public Host {
public:
    void showDialogExit() override { log("showDialogExit: no host to ask, ignored"); }
};

Host*& current() {
    static Host* host = nullptr;
    return host;
}

}  // namespace

Host& Host::get() {
    static NoHost fallback;
    return current() ? *current() : fallback;
}

void Host::setCurrent(Host* host) {
    current() = host;
}

}  // namespace engine
