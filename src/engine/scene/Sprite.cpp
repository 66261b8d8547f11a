/*
 * Turns a whole texture, a rectangle of one or a sheet frame into one textured quad. The setters
 * work out the quad rectangle in node coordinates, the texture coordinates of its corners and the
 * content size ahead of time; draw only transforms and submits them. Corners run bottom left,
 * bottom right, top left, top right throughout. A sprite holds a frame only while its picture came
 * from one: setting a texture or rectangle drops it.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    if (file.empty() || !setTexture(file)) {
        log("Sprite: cannot load the picture '%s'", file.c_str());
        return false;
    }
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    // Null fails creation here, although setTexture accepts null later as a way to clear the
    // picture.
    if (!texture || !init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    // The texture must be in place first, because setTextureRect divides by its pixel size and
    // leaves uv_ untouched without one.
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Clearing frame_ could release the last reference to the texture passed in, so it is held
    // until texture_ has taken its own.
    RefPtr<Texture> keep(texture);
    frame_ = nullptr;
    texture_ = texture;
    if (!texture) {
        rect_ = Rect();
        quad_ = Rect();
        setContentSize(Size());
        return;
    }
    Size s = texture->getContentSize();
    setTextureRect(Rect(0, 0, s.width, s.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    frame_ = nullptr;
    rect_ = rect;
    quad_ = Rect(0, 0, rect.size.width, rect.size.height);
    setContentSize(rect.size);
    if (!texture_) return;
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // The rectangle's y counts down from the top of the picture, so the bottom corners take v1. A
    // 64 x 64 rectangle at (32, 0) in a 128 x 128 texture gives u 0.25 to 0.75 and v 0 to 0.5,
    // with (0.25, 0.5) at the bottom left.
    float u0 = rect.minX() / tw, u1 = rect.maxX() / tw;
    float v0 = rect.minY() / th, v1 = rect.maxY() / th;
    uv_[0] = {u0, v1};
    uv_[1] = {u1, v1};
    uv_[2] = {u0, v0};
    uv_[3] = {u1, v0};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null leaves the current picture as it is, unlike setTexture.
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    frame_ = frame;
    rect_ = frame->getRect();
    quad_ = frame->quadRect();
    frame->quadUVs(uv_);
    // The content size is the frame's original size, while quad_ may cover less of it when the
    // frame is trimmed.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        setSpriteFrame(frame);
    else
        log("Sprite: no sprite frame named '%s'", name.c_str());
}

void Sprite::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!texture_ || displayedOpacity == 0) return;
    // Flips swap texture coordinates in a copy, so uv_ stays as set and the quad keeps its place.
    Vec2 uv[4] = {uv_[0], uv_[1], uv_[2], uv_[3]};
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    const Color4B c{color_.r, color_.g, color_.b, displayedOpacity};
    const Rect& q = quad_;
    const Vertex quad[4] = {
        {nodeToWorld.apply(Vec2(q.minX(), q.minY())), uv[0], c},
        {nodeToWorld.apply(Vec2(q.maxX(), q.minY())), uv[1], c},
        {nodeToWorld.apply(Vec2(q.minX(), q.maxY())), uv[2], c},
        {nodeToWorld.apply(Vec2(q.maxX(), q.maxY())), uv[3], c},
    };
    list.addQuad(texture_.get(), blend_, quad);
}

}  // namespace engine
