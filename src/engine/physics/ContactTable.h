// Physics (internal): the pairs that asked to be reported, found by their Box2D contact. Box2D
// asks about every touching contact at every step and a pop makes and ends dozens at once, so a
// look-up must be cheap and an entry must cost no allocation of its own: one flat array of slots,
// open addressing with linear probing, kept at most half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsContact.h"

class b2Contact;

namespace engine {

class ContactTable {
public:
    // The entry of `key`, or null. It stays valid until the next insert or erase: a caller that
    // runs handlers works on a copy.
    PhysicsContact* find(const b2Contact* key) {
        if (size_ == 0) return nullptr;
        Slot& slot = slots_[probe(key)];
        return slot.key ? &slot.value : nullptr;
    }
    // Adds `value` for `key` unless the key has an entry already; the entry, and whether it is new.
    std::pair<PhysicsContact*, bool> insert(const b2Contact* key, const PhysicsContact& value);
    // Removes the entry of `key` and hands it back; nothing when there was none.
    std::optional<PhysicsContact> take(const b2Contact* key) {
        if (size_ == 0) return std::nullopt;
        const std::size_t slot = probe(key);
        if (!slots_[slot].key) return std::nullopt;
        PhysicsContact value = slots_[slot].value;
        vacate(slot);
        return value;
    }
    void clear();

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        const b2Contact* key = nullptr;  // null: free
        PhysicsContact value{nullptr, nullptr, nullptr, nullptr};
    };

    std::size_t home(const b2Contact* key) const {
        // Fibonacci hashing: Box2D's block allocator hands out contacts at even steps, so the low
        // bits of the address alone would crowd a few slots.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    // The slot holding `key`, or the free slot where its probe ends. The table is never full.
    std::size_t probe(const b2Contact* key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(key);
        while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void grow();
    // Frees the slot and counts the entry out.
    void vacate(std::size_t slot);

    std::vector<Slot> slots_;  // a power of two in size, or empty
    std::size_t size_ = 0;
    unsigned shift_ = 64;  // 64 - log2(slots), for the multiplicative hash
};

}  // namespace engine
