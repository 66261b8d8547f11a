// ColorLayer: a layer filled with one colour; its alpha is the layer's opacity (the dimming under
// an overlay is black at 100).
#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // The size of the design space.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

private:
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
