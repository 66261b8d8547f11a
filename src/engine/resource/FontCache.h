// Resource: text rendered to textures. The font the game ships with (in the asset root) is tried
// first; a font name is otherwise resolved through fontconfig, falling back to a font that covers
// every character of the text.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class FontCache {
public:
    static FontCache& getInstance();

    // The shipped font, relative to the asset root (for example "fonts/wqy-microhei.ttc").
    void setShippedFont(const std::string& assetPath);

    // White text (tinted through the vertex colour when drawn), one or more lines split at '\n'.
    // Null, with a log line, when no font can be opened at all.
    Texture* renderText(const std::string& utf8, const std::string& fontName, float fontSize,
                        TextAlign align = TextAlign::Center);
};

}  // namespace engine
