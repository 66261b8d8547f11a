#include "frame/BasicLayer.h"

bool BasicLayer::init() {
    return engine::Layer::init();
}

void BasicLayer::removeSelf() {
    engine::Node* parent = getParent();
    if (!parent) return;
    // Kept alive to the end: removing the layer may drop the last reference to it.
    engine::RefPtr<engine::Node> self(this);
    if (engine::Node* dim = parent->getChildByTag(kDimmingLayerTag)) parent->removeChild(dim, true);
    removeFromParentAndCleanup(true);
}
