// Platform (SDL): picture files through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <mutex>

#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// PNG and JPEG are the only kinds the game ships; SDL_image loads its codecs on first use, and
// naming them here makes a missing codec show up as a failure of the first picture, not a crash.
void initImageCodecsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool decodeImageFile(const std::string& path, Image& out, std::string* error) {
    initImageCodecsOnce();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return fail(error, IMG_GetError());
    Image image = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (image.empty())
        return fail(error, "cannot convert the picture to RGBA: " + std::string(SDL_GetError()));
    out = std::move(image);
    return true;
}

bool encodePngFile(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) return fail(error, "no picture");
    if (path.empty()) return fail(error, "no file name");
    SDL_Surface* surface = surfaceOver(image);
    if (!surface) return fail(error, SDL_GetError());
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) return true;
    const std::string why = IMG_GetError();
    std::remove(path.c_str());
    return fail(error, why);
}

void releaseDecoderThreadState() {
    SDL_TLSCleanup();
}

}  // namespace engine
