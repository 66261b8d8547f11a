#include "engine/scene/ChildList.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"

namespace engine {

void ChildList::insert(std::size_t at, Slot child) {
    if (first_ > 0 && at < size() / 2) {
        // The children before `at` step forward into the unused front.
        --first_;
        Slot* s = slots_.data() + first_;
        std::move(s + 1, s + 1 + at, s);
        s[at] = std::move(child);
        return;
    }
    // When the storage is full, the unused front is taken back instead of growing it once it is
    // as large as the children: one move of them, paid for by as many removals.
    if (first_ >= size() && first_ > 0 && slots_.size() == slots_.capacity()) reclaimFront();
    slots_.insert(slots_.begin() + std::ptrdiff_t(first_ + at), std::move(child));
}

void ChildList::erase(std::size_t at) {
    if (at < size() / 2) {
        // The children before it step back over it, and the front gives up a slot.
        Slot* s = slots_.data() + first_;
        std::move_backward(s, s + at, s + at + 1);
        s[0].reset();
        ++first_;
    } else {
        slots_.erase(slots_.begin() + std::ptrdiff_t(first_ + at));
    }
    if (empty()) {
        slots_.clear();
        first_ = 0;
    }
}

void ChildList::reclaimFront() {
    slots_.erase(slots_.begin(), slots_.begin() + std::ptrdiff_t(first_));
    first_ = 0;
}

}  // namespace engine
