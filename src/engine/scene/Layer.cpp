/*
 * Sets up a node of the design size, positioned by its corner yet scaled and rotated about its
 * middle.
 */
#include "engine/scene/Layer.h"

namespace engine {

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(kDesignWidth, kDesignHeight));
    return true;
}

}  // namespace engine
