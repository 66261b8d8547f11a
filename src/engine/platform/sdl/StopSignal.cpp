/*
 * Keeps the latest SIGTERM or SIGINT number in one atomic that the handler writes and the loop
 * polls; nothing here sets it back to 0.
 */
#include "engine/platform/sdl/StopSignal.h"

#include <signal.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free flag");

extern "C" void onStopSignal(int sig) {
    g_signal.store(sig, std::memory_order_relaxed);
}

}  // namespace

void installStopSignal() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that can restart resume after the handler instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int stopSignal() {
    return g_signal.load(std::memory_order_relaxed);
}

}  // namespace engine
