// Scene: a node's children in draw order, each held by a counted reference of the list's.
//
// A vector that can also give and take room at its front: a child that leaves or arrives in the
// front half moves the children before it rather than all those after it. The pieces at the
// bottom of a full box were added first and pop first; with a plain vector each of them moved
// every node drawn above it.
//
// The slots are plain pointers, so making room moves the children as one block of bytes: a piece
// or a burst arrives at the end of the crowd at z 0, ahead of every label and bar drawn over it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Node;

// A child as the list holds it. Reads like a RefPtr<Node>; the reference it stands for is the
// list's, and is let go when the child leaves the list.
class ChildRef {
public:
    Node* get() const { return p_; }
    Node* operator->() const { return p_; }
    Node& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Node* o) const { return p_ == o; }
    bool operator==(const RefPtr<Node>& o) const { return p_ == o.get(); }
    // A reference of one's own (defined with Node), for code that walks children as RefPtrs.
    inline operator RefPtr<Node>() const;

private:
    friend class ChildList;
    explicit ChildRef(Node* p) : p_(p) {}

    Node* p_;
};

class ChildList {
public:
    using Slot = ChildRef;

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();

    std::span<const Slot> view() const { return {begin(), size()}; }
    const Slot* begin() const { return slots_.data() + first_; }
    const Slot* end() const { return slots_.data() + slots_.size(); }
    std::size_t size() const { return slots_.size() - first_; }
    bool empty() const { return size() == 0; }
    const Slot& operator[](std::size_t i) const { return slots_[first_ + i]; }
    // A copy to walk while handlers may change the list.
    std::vector<RefPtr<Node>> snapshot() const;

    // Puts child (not null) at index `at` (0..size()), the children from there on one further.
    void insert(std::size_t at, Node* child);
    // Drops the child at index `at`; the ones after it close up.
    void erase(std::size_t at);

private:
    // Moves the children to the start of the storage.
    void reclaimFront();

    std::vector<Slot> slots_;  // [0, first_) unused, then the children
    std::size_t first_ = 0;
};

}  // namespace engine
