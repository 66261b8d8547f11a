// Physics (internal): the one place design units meet Box2D's metres. Box2D is tuned for bodies of
// 0.1 to 10 m; at 100 units a metre a 45-unit piece is a 0.45 m ball and the box is 7.2 m wide.
#pragma once

#include <box2d/b2_math.h>

#include "engine/core/Math.h"

namespace engine::b2units {

inline constexpr float kUnitsPerMetre = 100;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

inline float toMetres(float units) {
    return units / kUnitsPerMetre;
}
inline float toUnits(float metres) {
    return metres * kUnitsPerMetre;
}
inline b2Vec2 toMetres(Vec2 v) {
    return {v.x / kUnitsPerMetre, v.y / kUnitsPerMetre};
}
inline Vec2 toUnits(const b2Vec2& v) {
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}
// Box2D turns counter-clockwise in radians; nodes turn clockwise in degrees.
inline float toAngle(float degreesClockwise) {
    return -degreesClockwise * b2_pi / 180.0f;
}
inline float toDegrees(float angle) {
    return -angle * 180.0f / b2_pi;
}

}  // namespace engine::b2units
