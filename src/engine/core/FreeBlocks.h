// Core: the blocks of one size that a pool has taken back, to hand out again. They are listed
// beside the blocks rather than linked through them, so that a free block stays poisoned whole
// under the address sanitizer and a stale pointer into it still trips it. The engine's pools are
// the frame thread's only, so the list has no lock.
#pragma once

#include <cstddef>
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

class FreeBlocks {
public:
    explicit FreeBlocks(std::size_t blockSize) : blockSize_(blockSize) {}

    bool empty() const { return blocks_.empty(); }
    void reserve(std::size_t more) { blocks_.reserve(blocks_.size() + more); }

    // Takes a block back; it is poisoned until handed out again.
    void put(void* block) {
        blocks_.push_back(block);
        ASAN_POISON_MEMORY_REGION(block, blockSize_);
    }
    // A block to use, or null when none is free.
    void* take() {
        if (blocks_.empty()) return nullptr;
        void* block = blocks_.back();
        blocks_.pop_back();
        ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
        return block;
    }

private:
    std::size_t blockSize_;
    std::vector<void*> blocks_;
};

}  // namespace engine
