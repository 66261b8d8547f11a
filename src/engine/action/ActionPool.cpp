#include "engine/action/ActionPool.h"

#include <new>
#include <vector>

#include "engine/core/PoolPoison.h"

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

// Only the frame thread makes and drops actions, so the lists need no lock. Slabs are never
// given back: the pool holds as many blocks as were ever alive at once. The free blocks are kept
// in lists beside them, not linked through them, so a freed block is poisoned whole.
struct Pool {
    std::vector<void*> free[kClasses];

    static std::size_t blockSize(std::size_t cls) { return (cls + 1) * kGrain; }

    void push(std::size_t cls, void* block) {
        free[cls].push_back(block);
        ASAN_POISON_MEMORY_REGION(block, blockSize(cls));
    }

    void addSlab(std::size_t cls) {
        auto* slab = static_cast<char*>(::operator new(blockSize(cls) * kBlocksPerSlab));
        free[cls].reserve(free[cls].size() + kBlocksPerSlab);
        // Pushed from the end, so blocks go out in address order.
        for (std::size_t k = kBlocksPerSlab; k-- > 0;) push(cls, slab + k * blockSize(cls));
    }

    void* pop(std::size_t cls) {
        if (free[cls].empty()) addSlab(cls);
        void* block = free[cls].back();
        free[cls].pop_back();
        ASAN_UNPOISON_MEMORY_REGION(block, blockSize(cls));
        return block;
    }
};

Pool& pool() {
    static Pool* instance = new Pool();  // never destroyed: an action may be dropped during exit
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
    pool().push(classOf(bytes), block);
}

}  // namespace engine
