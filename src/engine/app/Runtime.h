// App: the one owner of the process's state. The director, the caches, the pools, the log, the
// registries and the game's managers are each made on first use and handed to the runtime, which
// keeps them for the life of the process (nodes and actions may still be dropped during static
// teardown, so nothing is destroyed at exit). Each `getInstance` is a facade that keeps a pointer
// to the piece the runtime holds, so reaching it costs what it did when it was its own static.
// Tests start over with resetForTest, which first brings to rest what runs by itself (the stage,
// a worker thread) and then puts every piece that has a reset back, newest first. A program ends
// with shutdown, which stops what runs by itself while every piece it uses is still there.
#pragma once

#include <functional>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Runtime {
public:
    // The process's runtime: made on first use, never destroyed.
    static Runtime& get();

    template <class T>
    using Hook = std::type_identity_t<std::function<void(T&)>>;

    // Takes obj for the life of the runtime and answers it. `reset` (may be empty) puts it back
    // to how a fresh process has it, reading no other piece (what a piece reads from others when
    // first used, whoever sets the world up reads again); a piece without one keeps its state
    // across tests (a cache of what never changes, a pool of free memory). `stop` (may be empty)
    // brings to rest what the piece runs by itself: scenes that act on other pieces, a thread.
    template <class T>
    T* keep(T* obj, Hook<T> reset = {}, Hook<T> stop = {}) {
        Piece piece{obj, [](void* p) { destroy(static_cast<T*>(p)); }, bind(obj, std::move(reset)),
                    bind(obj, std::move(stop))};
        std::lock_guard<std::mutex> lock(mutex_);  // a worker thread may make its piece first
        pieces_.push_back(std::move(piece));
        return obj;
    }

    // A reset that makes the piece anew where it stands, as its constructor leaves it (what its
    // first use then reads from other pieces is read again by whoever sets the world up). A Ref
    // keeps the count of its holders.
    template <class T>
    static void remake(T& obj) {
        unsigned holders = 1;
        if constexpr (std::is_base_of_v<Ref, T>) holders = obj.getReferenceCount();
        obj.~T();
        ::new (static_cast<void*>(&obj)) T();
        if constexpr (std::is_base_of_v<Ref, T>)
            for (unsigned i = 1; i < holders; ++i) obj.retain();
    }

    // Every stop, then every reset, each newest first: what was made on top of an older piece
    // goes before it, as it would be destroyed, and nothing still running (a scene's last
    // calls, a worker's last file) touches a piece after it was put back.
    void resetForTest();
    // Every stop, newest first, for a program's end: no thread outlives what it uses. A piece
    // stopped this way still answers (a loader without its worker decodes on the caller's thread).
    void shutdown();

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
        std::function<void()> stop;
    };

    template <class T>
    static std::function<void()> bind(T* obj, Hook<T> hook) {
        if (!hook) return {};
        return [obj, hook = std::move(hook)] { hook(*obj); };
    }
    // Runs the hooks of one kind, newest first; taken under the lock and run outside it, since a
    // hook may make a piece it had not needed yet.
    void run(std::function<void()> Piece::*which);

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
