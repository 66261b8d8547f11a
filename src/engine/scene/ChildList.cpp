#include "engine/scene/ChildList.h"

#include <algorithm>
#include <type_traits>

#include "engine/scene/Node.h"

namespace engine {

static_assert(std::is_trivially_copyable_v<ChildRef>, "children are moved as bytes");

ChildList::~ChildList() {
    for (const Slot& c : view()) c->release();
}

std::vector<RefPtr<Node>> ChildList::snapshot() const {
    std::vector<RefPtr<Node>> kids;
    kids.reserve(size());
    for (const Slot& c : view()) kids.emplace_back(c.get());
    return kids;
}

void ChildList::insert(std::size_t at, Node* child) {
    child->retain();
    if (first_ > 0 && at < size() / 2) {
        // The children before `at` step forward into the unused front.
        --first_;
        Slot* s = slots_.data() + first_;
        std::copy(s + 1, s + 1 + at, s);
        s[at] = Slot(child);
        return;
    }
    // When the storage is full, the unused front is taken back instead of growing it once it is
    // as large as the children: one move of them, paid for by as many removals.
    if (first_ >= size() && first_ > 0 && slots_.size() == slots_.capacity()) reclaimFront();
    slots_.insert(slots_.begin() + std::ptrdiff_t(first_ + at), Slot(child));
}

void ChildList::erase(std::size_t at) {
    Node* gone = (*this)[at].get();
    if (at < size() / 2) {
        // The children before it step back over it, and the front gives up a slot.
        Slot* s = slots_.data() + first_;
        std::copy_backward(s, s + at, s + at + 1);
        ++first_;
    } else {
        slots_.erase(slots_.begin() + std::ptrdiff_t(first_ + at));
    }
    if (empty()) {
        slots_.clear();
        first_ = 0;
    }
    // Let go once the list is whole again: the child's destruction may run code of its own.
    gone->release();
}

void ChildList::reclaimFront() {
    slots_.erase(slots_.begin(), slots_.begin() + std::ptrdiff_t(first_));
    first_ = 0;
}

}  // namespace engine
