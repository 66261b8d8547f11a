// Gameplay: the key cursor, a candy-striped ring on one piece of the box. The arrows move it to
// the nearest piece within 45 degrees of the arrow (none: it stays); the game taps its piece for
// Space or Enter. The first key shows it where it was last (at first, on the piece nearest the
// middle of the box); when its piece pops or goes, it passes to the piece now nearest the place
// it left.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Candy;
class CandyManager;

class KeyCursor {
public:
    static constexpr int kRingZ = 2;  // over the pieces and their glow
    static constexpr engine::Vec2 kBoxMiddle{360, 650};

    // Shows the cursor, then moves it one step when a direction is given.
    void step(engine::Node* layer, const CandyManager& manager,
              std::optional<engine::Vec2> direction);
    // Once a tick: the ring stays on its piece (or the nearest one); null hides it.
    void follow(const CandyManager* manager);

    bool isShown() const { return shown_; }
    // The piece under the cursor (null while hidden or with an empty box).
    Candy* piece() const { return shown_ ? piece_.get() : nullptr; }
    const engine::Sprite* ring() const { return ring_.get(); }

private:
    void land(const CandyManager& manager);

    bool shown_ = false;
    engine::RefPtr<Candy> piece_;
    engine::Vec2 at_ = kBoxMiddle;
    engine::RefPtr<engine::Sprite> ring_;
};
