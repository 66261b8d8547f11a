// Platform (SDL): the engine's Image to and from SDL surfaces, for the pieces here that hand
// pixels to SDL or take them back.
#pragma once

#include "engine/render/Image.h"

struct SDL_Surface;

namespace engine {

// A surface over the image's own pixels (no copy): it must not outlive the image, and the
// image must not change size while it lives. Only a surface made over an image its owner may
// change (the screenshot's picture) is ever drawn into. Null for an empty image.
SDL_Surface* surfaceOver(const Image& image);
// The surface's pixels as an Image, converted to RGBA whatever its format. Does not free it.
// Empty when the surface is null or cannot be converted.
Image imageFromSurface(SDL_Surface* surface);

}  // namespace engine
