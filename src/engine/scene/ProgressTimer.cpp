#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Sprite.h"

namespace engine {
namespace {

float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWith<ProgressTimer>([&](ProgressTimer& p) { return p.initWithSprite(sprite); });
}

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = {clamp01(rate.x), clamp01(rate.y)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

Rect ProgressTimer::visibleRect() const {
    float alpha = percentage_ / 100.0f;
    // Along an axis that follows the percentage the shown part shrinks to alpha, placed so that
    // the midpoint stays where it is.
    Vec2 size{1 - rate_.x * (1 - alpha), 1 - rate_.y * (1 - alpha)};
    Vec2 min{midpoint_.x * (1 - size.x), midpoint_.y * (1 - size.y)};
    float w = contentSize_.width, h = contentSize_.height;
    return Rect(min.x * w, min.y * h, size.x * w, size.y * h);
}

void ProgressTimer::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    uint8_t alpha = mulOpacity(displayedOpacity, sprite_->getOpacity());
    if (alpha == 0) return;
    // The shown part of the content, cut down to where the sprite's picture actually lies (a
    // trimmed sheet frame covers less than the content).
    Rect shown = visibleRect();
    const Rect& q = sprite_->getQuadRect();
    float x0 = std::max(shown.minX(), q.minX()), x1 = std::min(shown.maxX(), q.maxX());
    float y0 = std::max(shown.minY(), q.minY()), y1 = std::min(shown.maxY(), q.maxY());
    if (x1 <= x0 || y1 <= y0 || q.size.width <= 0 || q.size.height <= 0) return;

    const Vec2* src = sprite_->getQuadUVs();
    Vec2 uv[4] = {src[0], src[1], src[2], src[3]};
    if (sprite_->isFlippedX()) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (sprite_->isFlippedY()) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    // Bilinear through the picture's corners, so a frame turned in its sheet cuts right too.
    auto uvAt = [&](float x, float y) {
        float s = (x - q.minX()) / q.size.width, t = (y - q.minY()) / q.size.height;
        return lerp(lerp(uv[0], uv[1], s), lerp(uv[2], uv[3], s), t);
    };
    const Color3B& tint = sprite_->getColor();
    const Color4B c{tint.r, tint.g, tint.b, alpha};
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2(x0, y0)), uvAt(x0, y0), c},
        {nodeToWorld.apply(Vec2(x1, y0)), uvAt(x1, y0), c},
        {nodeToWorld.apply(Vec2(x0, y1)), uvAt(x0, y1), c},
        {nodeToWorld.apply(Vec2(x1, y1)), uvAt(x1, y1), c},
    };
    list.addQuad(sprite_->getTexture(), sprite_->getBlendMode(), quad);
}

}  // namespace engine
