/*
 * Turns a sprite sheet's plist into named SpriteFrames and works out where each is drawn.
 * addSpriteFramesWithFile reads the plist tree, finds the texture, parses each entry's geometry
 * strings and stores the frames that lie inside the texture; getSpriteFrameByName then just looks
 * names up. A frame keeps its upright size, from which quadRect derives its place in the sprite
 * and quadUVs its texture corners. frames_ and loadedSheets_ must be cleared together, since a
 * sheet listed as loaded is not read again.
 */
#include "engine/resource/SpriteFrameCache.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Plist.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

// The numbers of a sheet geometry string such as "{{2,4},{30,40}}" or "{-1.5,0}", in order.
// Answers false unless exactly `count` numbers are found and nothing else but braces, commas and
// spaces stands between them.
bool parseNumbers(const std::string& s, float* out, int count) {
    // Braces are skipped, not matched, so "2,4" reads the same as "{2,4}". On false, `out` may
    // already hold some of the numbers.
    int n = 0;
    const char* p = s.c_str();
    while (*p) {
        char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // `end` equals `p` when no number starts here. Testing `n` before the write keeps a fifth
        // number of a rectangle from landing past the array.
        if (end == p || n >= count) return false;
        out[n++] = v;
        p = end;
    }
    return n == count;
}

bool parseRect(const std::string& s, Rect& r) {
    float v[4];
    if (!parseNumbers(s, v, 4)) return false;
    r = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool parsePair(const std::string& s, float& a, float& b) {
    float v[2];
    if (!parseNumbers(s, v, 2)) return false;
    a = v[0];
    b = v[1];
    return true;
}

// The part of the sheet a frame covers lies inside the texture: a frame cut past the edge would
// sample whatever the device keeps beyond it.
bool fitsTexture(const Rect& r, bool rotated, const Texture& t) {
    // A 30x40 frame stored rotated at (2,4) covers 40x30 pixels of the sheet, so the texture must
    // be at least 42x34.
    float w = rotated ? r.size.height : r.size.width;
    float h = rotated ? r.size.width : r.size.height;
    return r.size.width > 0 && r.size.height > 0 && r.origin.x >= 0 && r.origin.y >= 0 &&
           r.origin.x + w <= float(t.pixelsWide()) && r.origin.y + h <= float(t.pixelsHigh());
}

std::string sheetTexturePath(const std::string& plist, const PlistValue& root) {
    // One branch is a temporary, so the conditional yields a string by value, and the reference
    // keeps it alive until the function returns.
    const std::string& name =
        root.find("metadata") ? root.find("metadata")->stringAt("textureFileName") : std::string();
    if (name.empty()) return "";
    std::filesystem::path folder = std::filesystem::path(plist).parent_path();
    return folder.empty() ? name : (folder / name).string();
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 Vec2 offset, Size originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rectInPixels;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // Without a usable original size the picture counts as untrimmed: quadRect's margins become
    // zero and just the offset is left.
    f->originalSize_ =
        (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rectInPixels.size;
    f->autorelease();
    return f;
}

Rect SpriteFrame::quadRect() const {
    // The trimmed picture is centred, then shifted: 60x40 cut from 100x80 with offset (5,-10)
    // starts at (20+5, 20-10) = (25,10).
    float w = rect_.size.width, h = rect_.size.height;
    return Rect((originalSize_.width - w) / 2 + offset_.x,
                (originalSize_.height - h) / 2 + offset_.y, w, h);
}

void SpriteFrame::quadUVs(Vec2 out[4]) const {
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    // Width and height swap on the sheet for a rotated frame: (2,4,30,40) in a 100x100 texture
    // gives u 0.02 to 0.42 and v 0.04 to 0.34. v grows downwards, so an upright picture's bottom
    // corners take v1.
    float sw = rotated_ ? rect_.size.height : rect_.size.width;
    float sh = rotated_ ? rect_.size.width : rect_.size.height;
    float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + sw) / tw;
    float v0 = rect_.origin.y / th, v1 = (rect_.origin.y + sh) / th;
    if (!rotated_) {
        out[0] = {u0, v1};
        out[1] = {u1, v1};
        out[2] = {u0, v0};
        out[3] = {u1, v0};
    } else {
        // Turned clockwise: the picture's top edge runs down the sheet rectangle's right side.
        out[0] = {u0, v0};
        out[1] = {u0, v1};
        out[2] = {u1, v0};
        out[3] = {u1, v1};
    }
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* const instance =
        Runtime::get().keep(new SpriteFrameCache(), [](SpriteFrameCache& c) { c.removeAll(); });
    return *instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    // The resolved path is the key, so two spellings of one file count as one sheet. The texture
    // is not part of it: a second call with another textureFile changes nothing.
    std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    const std::string& key = full.empty() ? plist : full;
    // A sheet that failed is not read again either: the frame-animation builders add their
    // sheet every time they run, and one line about it is enough.
    if (!loadedSheets_.insert(key).second) return;

    PlistValue root;
    if (!readPlist(plist, root)) return;  // readPlist said why
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("SpriteFrameCache: '%s' has no frames", plist.c_str());
        return;
    }
    std::string texturePath = textureFile.empty() ? sheetTexturePath(plist, root) : textureFile;
    Texture* texture =
        texturePath.empty() ? nullptr : TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: '%s' has no usable texture", plist.c_str());
        return;
    }

    int skipped = 0;
    for (const PlistEntry& e : frames->dict) {
        const PlistValue& d = e.value;
        Rect rect;
        if (!d.isDict() || !parseRect(d.stringAt("frame"), rect)) {
            ++skipped;
            continue;
        }
        bool rotated = d.boolAt("rotated");
        Vec2 offset;
        // A malformed offset or sourceSize does not cost the frame: it is drawn centred, or taken
        // as untrimmed.
        if (d.find("offset") && !parsePair(d.stringAt("offset"), offset.x, offset.y)) offset = {};
        Size source;
        if (d.find("sourceSize") &&
            !parsePair(d.stringAt("sourceSize"), source.width, source.height))
            source = {};
        if (!fitsTexture(rect, rotated, *texture)) {
            ++skipped;
            continue;
        }
        // A name already added by an earlier sheet is replaced, and the cache drops its reference
        // to the old frame.
        frames_[e.key] = SpriteFrame::create(texture, rect, rotated, offset, source);
    }
    if (skipped > 0)
        log("SpriteFrameCache: '%s': %d frame(s) malformed or outside the texture, skipped",
            plist.c_str(), skipped);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // The pointer is borrowed: a caller that keeps it past removeAll needs a reference of its own.
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
