#include "engine/action/ActionPool.h"

#include <new>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/FreeBlocks.h"

namespace engine {
namespace {

// Sizes round up to a multiple of this, which keeps every block aligned for any action.
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = ActionPool::kLargestBlock / kGrain;

#ifdef CANDYBOX_ASAN
// A block a slab, so the leak checker still sees each action that is never let go; a freed
// block stays poisoned until it is handed out again, so a stale pointer to an action trips it.
constexpr std::size_t kBlocksPerSlab = 1;
#else
constexpr std::size_t kBlocksPerSlab = 64;
#endif

// Slabs are never given back: the pool holds as many blocks as were ever alive at once.
struct Pool {
    std::vector<FreeBlocks> free;  // one list a size class

    Pool() {
        free.reserve(kClasses);
        for (std::size_t cls = 0; cls < kClasses; ++cls) free.emplace_back(blockSize(cls));
    }

    static std::size_t blockSize(std::size_t cls) { return (cls + 1) * kGrain; }

    void addSlab(std::size_t cls) {
        auto* slab = static_cast<char*>(::operator new(blockSize(cls) * kBlocksPerSlab));
        free[cls].reserve(kBlocksPerSlab);
        // Put from the end, so blocks go out in address order.
        for (std::size_t k = kBlocksPerSlab; k-- > 0;) free[cls].put(slab + k * blockSize(cls));
    }

    void* pop(std::size_t cls) {
        if (free[cls].empty()) addSlab(cls);
        return free[cls].take();
    }
};

Pool& pool() {
    static Pool* const instance = Runtime::get().keep(new Pool());
    return *instance;
}

std::size_t classOf(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* ActionPool::allocate(std::size_t bytes) {
    if (bytes > kLargestBlock) return ::operator new(bytes);
    return pool().pop(classOf(bytes));
}

void ActionPool::deallocate(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    pool().free[classOf(bytes)].put(block);
}

}  // namespace engine
