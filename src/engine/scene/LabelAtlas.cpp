#include "engine/scene/LabelAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes
};

// The UTF-8 character that starts at s[i]; a byte that starts no valid sequence counts as one
// character. Decoded where the label is laid out, so a new label costs no list of characters.
CodePoint decodeAt(const std::string& s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) return {0xFFFD, 1};
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, std::size_t(n)};
}

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    return createWith<LabelAtlas>([&](LabelAtlas& l) {
        return l.initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

LabelAtlas::~LabelAtlas() = default;

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startChar) {
    if (!Node::init()) return false;
    Texture* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) return false;  // the cache named the file
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->pixelsWide() ||
        itemHeight > texture->pixelsHigh()) {
        log("LabelAtlas: cells of %dx%d do not fit '%s' (%dx%d)", itemWidth, itemHeight,
            charMapFile.c_str(), texture->pixelsWide(), texture->pixelsHigh());
        return false;
    }
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    columns_ = texture->pixelsWide() / itemWidth;
    rows_ = texture->pixelsHigh() / itemHeight;
    text_ = text;
    layout();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelAtlas::layout() {
    glyphs_.clear();
    glyphs_.reserve(text_.size());  // at most a glyph a byte
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    long cells = long(columns_) * long(rows_);
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text_.size(); ++chars) {
        CodePoint cp = decodeAt(text_, at);
        at += cp.length;
        long index = long(cp.value) - long(startChar_);
        if (index < 0 || index >= cells) continue;
        float cx = float(index % columns_) * float(itemWidth_);
        float cy = float(index / columns_) * float(itemHeight_);
        glyphs_.push_back({float(chars) * float(itemWidth_),
                           {cx / tw, cy / th},
                           {(cx + float(itemWidth_)) / tw, (cy + float(itemHeight_)) / th}});
    }
    setContentSize(Size(float(chars) * float(itemWidth_), float(itemHeight_)));
}

void LabelAtlas::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!texture_ || displayedOpacity == 0 || glyphs_.empty()) return;
    const Color4B c{color_.r, color_.g, color_.b, displayedOpacity};
    float h = float(itemHeight_), w = float(itemWidth_);
    for (const Glyph& g : glyphs_) {
        const Vertex quad[4] = {
            {nodeToWorld.apply(Vec2(g.x, 0)), {g.uv0.x, g.uv1.y}, c},
            {nodeToWorld.apply(Vec2(g.x + w, 0)), {g.uv1.x, g.uv1.y}, c},
            {nodeToWorld.apply(Vec2(g.x, h)), {g.uv0.x, g.uv0.y}, c},
            {nodeToWorld.apply(Vec2(g.x + w, h)), {g.uv1.x, g.uv0.y}, c},
        };
        list.addQuad(texture_.get(), BlendMode::Alpha, quad);
    }
}

}  // namespace engine
