/*
 * Fronts the rasterizer's free functions with one shared object that holds no data of its own; the
 * step it adds is turning the rasterized image into a named texture.
 */
#include "engine/resource/FontCache.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache* const instance = Runtime::get().keep(new FontCache());
    return *instance;
}

void FontCache::setShippedFont(const std::string& assetPath) {
    setShippedFontFile(assetPath);
}

std::string FontCache::resolveFontFile(const std::string& utf8, const std::string& fontName) {
    return fontFileFor(utf8, fontName);
}

int FontCache::lineHeight(const std::string& utf8, const std::string& fontName, float fontSize) {
    return fontLineHeight(utf8, fontName, fontSize);
}

Texture* FontCache::renderText(const std::string& utf8, const std::string& fontName, float fontSize,
                               TextAlign align) {
    Texture* t = Texture::createWithImage(rasterizeText(utf8, fontName, fontSize, align));
    // The texture is null for a text with nothing to show, hence the test; the name keeps just the
    // start of a long text.
    if (t) t->setName("text:" + utf8Truncate(utf8, 40));
    return t;
}

}  // namespace engine
