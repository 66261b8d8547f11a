/*
 * Renders text into a texture through FontCache and draws it as one quad. The setters that affect
 * the glyphs return early on an unchanged value and otherwise call updateTexture, which renders at
 * screen scale and sets the content size in design units; draw calls it too when that scale has
 * changed.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize) {
    return createWith<Label>(
        [&](Label& l) { return l.initWithSystemFont(text, fontName, fontSize); });
}

Label::~Label() = default;

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName,
                               float fontSize) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    updateTexture();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void Label::setSystemFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    updateTexture();
}

void Label::setSystemFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateTexture();
}

void Label::setHorizontalAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    updateTexture();
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B{color.r, color.g, color.b});
    // Kept apart from the node's opacity and multiplied in by draw, so a colour change needs no
    // new texture.
    textAlpha_ = color.a;
}

float Label::wantedScale() {
    RenderDevice* device = currentRenderDevice();
    float s = device ? device->fit().scale : 1;
    // A scale of 0.6 becomes 1 and 4 becomes 3. NaN would pass through clamp and, being unequal to
    // itself, make draw render the text again each time.
    return std::isfinite(s) ? std::clamp(s, 1.0f, 3.0f) : 1;
}

void Label::updateTexture() {
    scale_ = wantedScale();
    // A text that cannot be drawn (no font at all) leaves an empty label, not a broken one.
    texture_ = FontCache::getInstance().renderText(text_, fontName_, fontSize_ * scale_, align_);
    // At scale 2 a size 20 font is rendered at 40, and a 100x48 pixel texture gives a 50x24
    // content size.
    Size px = texture_ ? texture_->getContentSize() : Size();
    setContentSize(Size(px.width / scale_, px.height / scale_));
}

void Label::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    // The window was resized since the text was drawn: draw it again at the new sharpness.
    if (wantedScale() != scale_) updateTexture();
    uint8_t alpha = mulOpacity(displayedOpacity, textAlpha_);
    if (!texture_ || alpha == 0) return;
    const Color4B c{color_.r, color_.g, color_.b, alpha};
    // Read after the scale check, since updateTexture may have changed the content size.
    float w = contentSize_.width, h = contentSize_.height;
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), {0, 1}, c},
        {nodeToWorld.apply(Vec2(w, 0)), {1, 1}, c},
        {nodeToWorld.apply(Vec2(0, h)), {0, 0}, c},
        {nodeToWorld.apply(Vec2(w, h)), {1, 0}, c},
    };
    list.addQuad(texture_.get(), BlendMode::Alpha, quad);
}

}  // namespace engine
