// Particle (internal): the memory particle stores live in. A pop starts thirty bursts in one tick,
// each wanting room for a few dozen particles; those stores are blocks of one size, carved from
// slabs and kept on a free list when a system is gone, instead of thirty trips to the heap.
#pragma once

#include <cstddef>

namespace engine {

class ParticleStorePool {
public:
    // Stores of up to kBlockBytes come from the pool (a burst needs about 2.6 KB), bigger ones
    // from the heap.
    static constexpr std::size_t kBlockBytes = 4096;

    static void* allocate(std::size_t bytes);
    // `bytes` is what the block was allocated with.
    static void deallocate(void* block, std::size_t bytes);
};

template <class T>
struct ParticleStoreAllocator {
    using value_type = T;

    ParticleStoreAllocator() = default;
    template <class U>
    ParticleStoreAllocator(const ParticleStoreAllocator<U>&) {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(ParticleStorePool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { ParticleStorePool::deallocate(p, n * sizeof(T)); }
    bool operator==(const ParticleStoreAllocator&) const = default;
};

}  // namespace engine
