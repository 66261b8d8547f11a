#include "engine/particle/ParticleStorePool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CANDYBOX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANDYBOX_ASAN 1
#endif
#endif
#ifdef CANDYBOX_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace engine {
namespace {

constexpr std::size_t kBlock = ParticleStorePool::kBlockBytes;

#ifdef CANDYBOX_ASAN
// A block a slab, so the leak checker still sees each store that is never let go; a freed block
// stays poisoned until it is handed out again, so a stale pointer into a store trips it.
constexpr std::size_t kBlocksPerSlab = 1;
#else
constexpr std::size_t kBlocksPerSlab = 16;
#endif

// Only the frame thread makes and drops systems, so the list needs no lock. Slabs are never given
// back: the pool holds as many blocks as stores were ever alive at once.
struct Pool {
    std::vector<void*> free;

    void push(void* block) {
        free.push_back(block);
        ASAN_POISON_MEMORY_REGION(block, kBlock);
    }

    void addSlab() {
        auto* slab = static_cast<char*>(::operator new(kBlock* kBlocksPerSlab));
        free.reserve(free.size() + kBlocksPerSlab);
        // Pushed from the end, so blocks go out in address order.
        for (std::size_t k = kBlocksPerSlab; k-- > 0;) push(slab + k * kBlock);
    }

    void* pop() {
        if (free.empty()) addSlab();
        void* block = free.back();
        free.pop_back();
        ASAN_UNPOISON_MEMORY_REGION(block, kBlock);
        return block;
    }
};

Pool& pool() {
    static Pool* instance = new Pool();  // never destroyed: a system may be dropped during exit
    return *instance;
}

}  // namespace

void* ParticleStorePool::allocate(std::size_t bytes) {
    if (bytes > kBlock) return ::operator new(bytes);
    return pool().pop();
}

void ParticleStorePool::deallocate(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes > kBlock) {
        ::operator delete(block);
        return;
    }
    pool().push(block);
}

}  // namespace engine
