#include "frame/TouchClick.h"

#include <cmath>

namespace {

// Whether `p` (in the parent's space) is clearly outside the node's box: the box lies within
// the reach of the node's two sides from its corner at the origin, and the slack is far more
// than the rounding of the box itself, so a point turned down here is never in the box. Most of
// a board's pieces are far from a tap and are turned down without the box being made.
bool clearlyOutside(const engine::Node* node, engine::Vec2 p) {
    const engine::Affine& t = node->getNodeToParentTransform();
    const engine::Size& size = node->getContentSize();
    const float reachX = std::fabs(t.a * size.width) + std::fabs(t.c * size.height);
    const float reachY = std::fabs(t.b * size.width) + std::fabs(t.d * size.height);
    const float slackX = 1e-4f * (std::fabs(t.tx) + reachX);
    const float slackY = 1e-4f * (std::fabs(t.ty) + reachY);
    return p.x < t.tx - reachX - slackX || p.x > t.tx + reachX + slackX ||
           p.y < t.ty - reachY - slackY || p.y > t.ty + reachY + slackY;
}

}  // namespace

bool gameTouchHitTest(const engine::Node* node, engine::Vec2 worldPoint) {
    const engine::Node* parent = node->getParent();
    if (!parent) return false;
    const engine::Vec2 p = parent->convertToNodeSpace(worldPoint);
    if (!clearlyOutside(node, p) && node->getBoundingBox().containsPoint(p)) return true;
    for (const auto& child : node->getChildren())
        if (child->isVisible() && gameTouchHitTest(child.get(), worldPoint)) return true;
    return false;
}
