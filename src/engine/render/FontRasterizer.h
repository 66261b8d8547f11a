// Render: text drawn to pixels. Implemented by the platform the program links (platform/sdl
// draws with SDL_ttf and finds fonts through fontconfig); FontCache makes textures of it.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// The shipped font, relative to the asset root or absolute.
void setShippedFontFile(const std::string& assetPath);
// White text, lines split at '\n', each placed by `align` within the widest; one pixel per design
// unit. Empty when there is nothing to show or no font can draw it (logged once).
Image rasterizeText(const std::string& utf8, const std::string& fontName, float fontSize,
                    TextAlign align);
// The font file that would draw `utf8` for `fontName` ("" when none).
std::string fontFileFor(const std::string& utf8, const std::string& fontName);
// The line height of the font that would draw `utf8` at `fontSize` (0 when none).
int fontLineHeight(const std::string& utf8, const std::string& fontName, float fontSize);

}  // namespace engine
