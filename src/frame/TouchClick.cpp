#include "frame/TouchClick.h"

bool gameTouchHitTest(const engine::Node* node, engine::Vec2 worldPoint) {
    const engine::Node* parent = node->getParent();
    if (!parent) return false;
    if (node->getBoundingBox().containsPoint(parent->convertToNodeSpace(worldPoint))) return true;
    for (const auto& child : node->getChildren())
        if (child->isVisible() && gameTouchHitTest(child.get(), worldPoint)) return true;
    return false;
}
