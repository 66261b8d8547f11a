// Resource: text rendered to textures. The font the game ships with (in the asset root) is tried
// first; a font name is otherwise resolved through the platform's font lookup, falling back to a
// font that covers every character of the text.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class FontCache {
public:
    static FontCache& getInstance();

    // The shipped font, relative to the asset root (for example "fonts/wqy-microhei.ttc", which
    // is also the default) or absolute.
    void setShippedFont(const std::string& assetPath);

    // White text (tinted through the vertex colour when drawn), one or more lines split at '\n',
    // each line placed by `align` within the widest. One texture pixel per design unit; the
    // size is in design units. Null for a text with nothing to show; null, with a log line,
    // when no font can be opened at all. Invalid UTF-8 shows as '?'.
    Texture* renderText(const std::string& utf8, const std::string& fontName, float fontSize,
                        TextAlign align = TextAlign::Center);

    // The font file and face index that would draw `utf8` for `fontName` ("" when none).
    std::string resolveFontFile(const std::string& utf8, const std::string& fontName);
    // The line height of the font that would draw `utf8` at `fontSize` (0 when none).
    int lineHeight(const std::string& utf8, const std::string& fontName, float fontSize);

private:
    FontCache() = default;
};

}  // namespace engine
