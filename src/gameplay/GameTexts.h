// Gameplay: the words play shows the player, in one place so that another language can stand
// beside them.
#pragma once

namespace gametexts {

// Shown when the box holds nothing a tap could pop, as the box frees itself.
inline constexpr const char* kNothingToPop = "没有可消除的糖果";

}  // namespace gametexts
