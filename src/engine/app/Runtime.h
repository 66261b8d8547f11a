// App: the one owner of the process's state. The director, the caches, the pools, the log, the
// registries and the game's managers are each made on first use and handed to the runtime, which
// keeps them for the life of the process (nodes and actions may still be dropped during static
// teardown, so nothing is destroyed at exit). Each `getInstance` is a facade that keeps a pointer
// to the piece the runtime holds, so reaching it costs what it did when it was its own static.
// Tests start over with resetForTest, which puts every piece that has a reset back, newest first.
#pragma once

#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Runtime {
public:
    // The process's runtime: made on first use, never destroyed.
    static Runtime& get();

    // Takes obj for the life of the runtime and answers it. `reset` (may be empty) puts it back
    // to how a fresh process has it; a piece without one keeps its state across tests (a cache
    // of what never changes, a pool of free memory).
    template <class T>
    T* keep(T* obj, std::type_identity_t<std::function<void(T&)>> reset = {}) {
        Piece piece{obj, [](void* p) { destroy(static_cast<T*>(p)); }, {}};
        if (reset) piece.reset = [obj, reset = std::move(reset)] { reset(*obj); };
        std::lock_guard<std::mutex> lock(mutex_);  // a worker thread may make its piece first
        pieces_.push_back(std::move(piece));
        return obj;
    }

    // Every piece with a reset, newest first: what was made on top of an older piece goes
    // before it, as it would be destroyed.
    void resetForTest();

    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // A runtime that does end (a test's own) destroys its pieces newest first.
    ~Runtime();

private:
    struct Piece {
        void* obj;
        void (*destroy)(void*);
        std::function<void()> reset;
    };

    template <class T>
    static void destroy(T* obj) {
        if constexpr (std::is_base_of_v<Ref, T>)
            obj->release();
        else
            delete obj;
    }

    std::mutex mutex_;
    std::vector<Piece> pieces_;
};

}  // namespace engine
