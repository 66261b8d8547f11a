/*
 * Draws a rectangle of one colour over the layer's content size, splitting the given colour into
 * the node's tint and opacity so that both can change later without a new init.
 */
#include "engine/scene/ColorLayer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    return create(color, kDesignWidth, kDesignHeight);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createWith<ColorLayer>(
        [&](ColorLayer& l) { return l.initWithColor(color, width, height); });
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    color_ = Color3B{color.r, color.g, color.b};
    opacity_ = color.a;
    return true;
}

void ColorLayer::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    // Alpha comes from displayedOpacity, not from opacity_, so the caller decides the final value.
    const Color4B c{color_.r, color_.g, color_.b, displayedOpacity};
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), Vec2(0, 1), c},
        {nodeToWorld.apply(Vec2(w, 0)), Vec2(1, 1), c},
        {nodeToWorld.apply(Vec2(0, h)), Vec2(0, 0), c},
        {nodeToWorld.apply(Vec2(w, h)), Vec2(1, 0), c},
    };
    // The null texture makes this a plain coloured quad; the corners run bottom-left,
    // bottom-right, top-left, top-right.
    list.addQuad(nullptr, blend_, quad);
}

}  // namespace engine
