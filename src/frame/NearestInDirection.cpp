/*
 * Maps arrow keys to unit steps and finds, in one pass over the points, the closest one inside the
 * cone around a step. Distances and the cone test are compared as squares, so neither a root nor
 * an angle is computed.
 */
#include "frame/NearestInDirection.h"

#include <cmath>

std::optional<engine::Vec2> arrowDirection(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::Left:
            return engine::Vec2(-1, 0);
        case KeyCode::Right:
            return engine::Vec2(1, 0);
        case KeyCode::Up:
            return engine::Vec2(0, 1);
        case KeyCode::Down:
            return engine::Vec2(0, -1);
        default:
            return std::nullopt;
    }
}

std::optional<std::size_t> nearestInDirection(const std::vector<engine::Vec2>& points,
                                              std::size_t from, engine::Vec2 direction) {
    // Covers an empty list as well, before points[from] is read.
    if (from >= points.size()) return std::nullopt;
    // In double and squared, so a point exactly on the cone's edge is in.
    const double dx0 = direction.x, dy0 = direction.y;
    const double dirLen2 = dx0 * dx0 + dy0 * dy0;
    std::optional<std::size_t> best;
    double bestDist2 = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = double(points[i].x) - points[from].x;
        const double dy = double(points[i].y) - points[from].y;
        const double dist2 = dx * dx + dy * dy;
        // Its sign is tested apart, since squaring would let in points behind the start. For
        // direction (1, 0), offset (30, 30) gives 2 * 900 against 1800 and stays in; (30, 31)
        // gives 1800 against 1861 and is out.
        const double along = dx * dx0 + dy * dy0;
        // Within 45 degrees: along >= |d| |dir| cos 45, that is 2 along^2 >= |d|^2 |dir|^2.
        if (dist2 == 0 || along <= 0 || 2 * along * along < dist2 * dirLen2) continue;
        // The strict comparison is what lets the earlier point win a tie.
        if (!best || dist2 < bestDist2) {
            best = i;
            bestDist2 = dist2;
        }
    }
    return best;
}
