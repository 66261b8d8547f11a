/*
 * Turns a string into textured quads, one for each character that has a cell in the glyph picture.
 * Initialisation checks the cell size against the texture and derives the grid of columns and rows
 * that drawing later indexes. Both the width measurement and the drawing step through the text
 * with the same decoder, so the content size and the glyph positions agree. Changing the text only
 * measures it again, since no glyph data is kept between frames.
 */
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
// character.
CodePoint decodeAt(const std::string& s, std::size_t i) {
    // The high bits of the first byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte such as 0xA9 matches no pattern and gives 0.
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // The length must not be 0 even for a bad byte: both loops over the text advance by it and
    // would never end.
    if (!ok) return {0xFFFD, 1};
    // The mask strips the length bits from the lead byte. For 0xC3 0xA9, n is 2 and the mask 0x1F,
    // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, std::size_t(n)};
}

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, std::string_view charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return createWith<LabelAtlas>([&](LabelAtlas& l) {
        return l.initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

LabelAtlas::~LabelAtlas() = default;

bool LabelAtlas::initWithString(const std::string& text, std::string_view charMapFile,
                                int itemWidth, int itemHeight, int startChar) {
    if (!Node::init()) return false;
    Texture* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) return false;  // the cache named the file
    // Positive sizes keep the divisions below defined, and the upper limits leave at least one
    // column and one row.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->pixelsWide() ||
        itemHeight > texture->pixelsHigh()) {
        log("LabelAtlas: cells of %dx%d do not fit '%.*s' (%dx%d)", itemWidth, itemHeight,
            int(charMapFile.size()), charMapFile.data(), texture->pixelsWide(),
            texture->pixelsHigh());
        return false;
    }
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    // Whole cells only: a picture 100 wide with cells of 16 has 6 columns, and its last 4 pixels
    // are never used.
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
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text_.size(); ++chars) at += decodeAt(text_, at).length;
    setContentSize(Size(float(chars) * float(itemWidth_), float(itemHeight_)));
}

// The quads are made from the text each time it is drawn: a score label lives a second and is
// drawn a few dozen times, cheaper than keeping a list of glyphs it has to build and free.
void LabelAtlas::draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    if (!texture_ || displayedOpacity == 0) return;
    const Color4B c{color_.r, color_.g, color_.b, displayedOpacity};
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    float w = float(itemWidth_), h = float(itemHeight_);
    long cells = long(columns_) * long(rows_);
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text_.size(); ++chars) {
        CodePoint cp = decodeAt(text_, at);
        at += cp.length;
        // With startChar 48, '7' (55) gives index 7, which in a grid of 5 columns is column 2 of
        // row 1. A space (32) gives -16 and is skipped, yet the loop still counts it, so the next
        // glyph keeps its place.
        long index = long(cp.value) - long(startChar_);
        if (index < 0 || index >= cells) continue;
        float x = float(chars) * w;
        float cx = float(index % columns_) * w;
        float cy = float(index / columns_) * h;
        // Texture rows count downwards while node y grows upwards, so the quad's bottom corners
        // take uv1.y and its top corners uv0.y.
        Vec2 uv0{cx / tw, cy / th}, uv1{(cx + w) / tw, (cy + h) / th};
        const Vertex quad[4] = {
            {nodeToWorld.apply(Vec2(x, 0)), {uv0.x, uv1.y}, c},
            {nodeToWorld.apply(Vec2(x + w, 0)), {uv1.x, uv1.y}, c},
            {nodeToWorld.apply(Vec2(x, h)), {uv0.x, uv0.y}, c},
            {nodeToWorld.apply(Vec2(x + w, h)), {uv1.x, uv0.y}, c},
        };
        list.addQuad(texture_.get(), BlendMode::Alpha, quad);
    }
}

}  // namespace engine
