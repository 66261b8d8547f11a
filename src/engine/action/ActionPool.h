// Action: the memory actions live in. A pop makes a hundred small actions at once and drops them a
// second later; their blocks are kept on free lists by size and handed out again, carved from
// slabs so the actions of one burst sit close together, instead of going back to the heap.
#pragma once

#include <cstddef>

namespace engine {

class ActionPool {
public:
    // Blocks of up to kLargestBlock bytes come from the pool, bigger ones from the heap.
    static constexpr std::size_t kLargestBlock = 256;

    static void* allocate(std::size_t bytes);
    // `bytes` is what the block was allocated with.
    static void deallocate(void* block, std::size_t bytes);
};

// For the lists an action keeps, so they come from the pool as well.
template <class T>
struct ActionPoolAllocator {
    using value_type = T;

    ActionPoolAllocator() = default;
    template <class U>
    ActionPoolAllocator(const ActionPoolAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(ActionPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { ActionPool::deallocate(p, n * sizeof(T)); }
    bool operator==(const ActionPoolAllocator&) const = default;
};

}  // namespace engine
