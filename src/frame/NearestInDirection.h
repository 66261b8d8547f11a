// Frame: where an arrow key leads from one place among many (the menu focus, the key cursor in
// the box). Among the other points within 45 degrees of the arrow's direction, edges included, the
// nearest; ties go to the earlier point; none leaves the caller where it was.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/event/EventKeyboard.h"

// The unit step of an arrow key in design space (y up); nothing for any other key.
std::optional<engine::Vec2> arrowDirection(engine::KeyCode key);

// Index into `points` of where the arrow leads from points[from]; points at the same place as
// points[from] are never chosen.
std::optional<std::size_t> nearestInDirection(const std::vector<engine::Vec2>& points,
                                              std::size_t from, engine::Vec2 direction);
