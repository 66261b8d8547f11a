// TEMPORARY (perf branch): the picture codec through SDL_image, until the platform layer's own
// codec lands on main; then this file goes and that one is used.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// Threads that decode at the same moment wait here until the first has finished the
// initialisation.
void initCodecsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

bool decodeImageFile(const std::string& path, Image& out, std::string* error) {
    initCodecsOnce();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded;
    // RGBA32 means bytes in R, G, B, A order on any endianness, as Image holds them; anything else
    // is converted and the loaded surface freed.
    if (loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // Null from a failed load or a failed conversion; `out` is still untouched.
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t row = std::size_t(rgba->w) * 4;
    out.pixels.resize(row * std::size_t(rgba->h));
    // Copied row by row because SDL may pad rows: the source steps by pitch, the packed
    // destination by width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + row * std::size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + std::size_t(rgba->pitch) * y, row);
    SDL_FreeSurface(rgba);
    return true;
}

bool encodePngFile(const Image& image, const std::string& path, std::string* error) {
    // The surface borrows the image's pixels without copying, so the image must outlive it and
    // freeing the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
