// Scene: a node's children in draw order, held by counted references.
//
// A vector that can also give and take room at its front: a child that leaves or arrives in the
// front half moves the children before it rather than all those after it. The pieces at the
// bottom of a full box were added first and pop first; with a plain vector each of them moved
// every node drawn above it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class ChildList {
public:
    using Slot = RefPtr<Node>;

    std::span<const Slot> view() const { return {begin(), size()}; }
    const Slot* begin() const { return slots_.data() + first_; }
    const Slot* end() const { return slots_.data() + slots_.size(); }
    std::size_t size() const { return slots_.size() - first_; }
    bool empty() const { return size() == 0; }
    const Slot& operator[](std::size_t i) const { return slots_[first_ + i]; }
    // A copy to walk while handlers may change the list.
    std::vector<Slot> snapshot() const { return {begin(), end()}; }

    // Puts child at index `at` (0..size()), the children from there on one further.
    void insert(std::size_t at, Slot child);
    // Drops the child at index `at`; the ones after it close up.
    void erase(std::size_t at);

private:
    // Moves the children to the start of the storage.
    void reclaimFront();

    std::vector<Slot> slots_;  // [0, first_) unused and empty, then the children
    std::size_t first_ = 0;
};

}  // namespace engine
