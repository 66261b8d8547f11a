/*
 * Walks the kept pieces backwards to run their stop or reset hooks, or to destroy them when a
 * runtime ends. A reset is two full passes, so the last stop is done before the first piece is put
 * back.
 */
#include "engine/app/Runtime.h"

namespace engine {

Runtime& Runtime::get() {
    static Runtime* const runtime =
        new Runtime();  // never destroyed: its pieces outlive static teardown
    return *runtime;
}

void Runtime::run(std::function<void()> Piece::*which) {
    std::vector<std::function<void()>> due;
    {
        // keep() takes this same mutex, which is not recursive, so a hook that makes a piece must
        // not run in this block.
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it)
            if ((*it).*which) due.push_back((*it).*which);
    }
    for (const auto& hook : due) hook();
}

void Runtime::resetForTest() {
    run(&Piece::stop);
    run(&Piece::reset);
}

void Runtime::shutdown() {
    run(&Piece::stop);
}

Runtime::~Runtime() {
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) it->destroy(it->obj);
}

}  // namespace engine
