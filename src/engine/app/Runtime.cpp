#include "engine/app/Runtime.h"

namespace engine {

Runtime& Runtime::get() {
    static Runtime* const runtime = new Runtime();  // never destroyed: its pieces outlive static teardown
    return *runtime;
}

void Runtime::resetForTest() {
    // Run outside the lock: a reset may make a piece it had not needed yet.
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it)
            if (it->reset) resets.push_back(it->reset);
    }
    for (const auto& reset : resets) reset();
}

Runtime::~Runtime() {
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) it->destroy(it->obj);
}

}  // namespace engine
