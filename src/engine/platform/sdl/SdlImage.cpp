#include "engine/platform/sdl/SdlImage.h"

#include <SDL.h>

#include <cstring>

namespace engine {

SDL_Surface* surfaceOver(const Image& image) {
    if (image.empty()) return nullptr;
    // SDL only reads through the pointer for every use made of these surfaces here.
    void* pixels = const_cast<uint8_t*>(image.pixels.data());
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

Image imageFromSurface(SDL_Surface* surface) {
    Image out;
    if (!surface) return out;
    // RGBA32 is the byte order R, G, B, A whatever the machine's endianness.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t row = std::size_t(rgba->w) * 4;
    out.pixels.resize(row * std::size_t(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + row * std::size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch, row);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
