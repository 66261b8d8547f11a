// Resource: named rectangles of sprite sheets, read from plist sheet descriptions.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                               Vec2 offset = {}, Size originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    // The frame's rectangle in the texture, in pixels, origin at the texture's top left. The size
    // is the picture's upright size: a rotated frame covers rect.height x rect.width pixels of
    // the sheet.
    const Rect& getRect() const { return rect_; }
    // Stored turned 90° clockwise in the sheet.
    bool isRotated() const { return rotated_; }
    // Centre of the trimmed rectangle relative to the centre of the untrimmed picture (y up).
    Vec2 getOffset() const { return offset_; }
    // The untrimmed picture's size: a sprite of this frame has this content size.
    Size getOriginalSize() const { return originalSize_; }

    // Where the trimmed picture's quad lies inside the sprite's content rectangle (y up).
    Rect quadRect() const;
    // Texture coordinates of the upright picture's corners, in DrawList quad order (bottom-left,
    // bottom-right, top-left, top-right), with the sheet's rotation undone.
    void quadUVs(Vec2 out[4]) const;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Reads a sheet's plist and its texture and adds every frame. Adding the same plist again does
    // nothing. A missing or malformed plist adds no frame and logs one line.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Null when no sheet added so far has the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeAll();

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;
};

}  // namespace engine
