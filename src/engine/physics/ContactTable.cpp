#include "engine/physics/ContactTable.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

// A full box reports some two hundred touching pairs: room for them from the first contact on, so
// that the busy tick that fills the box is not the one that rehashes.
constexpr std::size_t kFirstSize = 512;

}  // namespace

std::pair<PhysicsContact*, bool> ContactTable::insert(const b2Contact* key,
                                                      const PhysicsContact& value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Slot& slot = slots_[probe(key)];
    if (slot.key) return {&slot.value, false};
    slot.key = key;
    slot.value = value;
    ++size_;
    return {&slot.value, true};
}

void ContactTable::vacate(std::size_t hole) {
    // Backward shift instead of tombstones: every later entry of the same run whose probe passes
    // the hole moves into it, so a probe can still stop at the first free slot.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots_[next].key; next = (next + 1) & mask) {
        const std::size_t displacement = (next - home(slots_[next].key)) & mask;
        if (displacement >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole].key = nullptr;
    --size_;
}

void ContactTable::grow() {
    const std::size_t size = std::max(kFirstSize, slots_.size() * 2);
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    for (const Slot& s : old) {
        if (s.key) slots_[probe(s.key)] = s;
    }
}

void ContactTable::clear() {
    slots_.clear();
    size_ = 0;
    shift_ = 64;
}

}  // namespace engine
