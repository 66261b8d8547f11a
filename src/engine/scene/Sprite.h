// Sprite: a picture, the whole of a texture or a frame of a sprite sheet, drawn as one quad.
//
// A sheet frame may be stored turned and trimmed; the sprite's content size is always the
// untrimmed upright picture, so frames of one animation line up. The node's colour and displayed
// opacity go into the vertex colour.
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a texture or a frame.
    static Sprite* create();
    // Through the texture cache; null, with a log line naming the file, when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // A rectangle of the texture, in pixels from its top left.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with a log line, when no sheet loaded so far has the frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole texture; the content size becomes the texture's. False (and nothing changes)
    // when the file cannot be loaded.
    bool setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // Null unless the sprite shows a sheet frame.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

    // The quad in node coordinates and its texture coordinates, in DrawList order (bottom-left,
    // bottom-right, top-left, top-right); what draw() puts through the transform.
    const Rect& getQuadRect() const { return quad_; }
    const Vec2* getQuadUVs() const { return uv_; }

    // Out of line, as is the destructor: the members hold pictures this header only names.
    Sprite();

protected:
    ~Sprite() override;

private:
    // What draw() reads first, side by side.
    RefPtr<Texture> texture_;
    Rect quad_;
    Vec2 uv_[4];
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
};

}  // namespace engine
