#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

std::size_t gLiveSurfaceBytes = 0;
bool gReleaseAfterUpload = false;

std::size_t surfaceBytes(const SDL_Surface* s) {
    return s ? std::size_t(s->pitch) * std::size_t(s->h) : 0;
}

// RGBA32 is the byte order R, G, B, A whatever the machine's endianness; every device and the
// screenshot writer read that one layout.
SDL_Surface* toRgba32(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

void setReleaseSurfacesAfterUpload(bool on) {
    gReleaseAfterUpload = on;
}
bool releaseSurfacesAfterUpload() {
    return gReleaseAfterUpload;
}

Texture::Texture() {
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

Texture::~Texture() {
    forgetTextureEverywhere(this);
    dropSurface();
}

std::size_t Texture::liveSurfaceBytes() {
    return gLiveSurfaceBytes;
}

void Texture::adoptSurface(SDL_Surface* rgba) {
    dropSurface();
    surface_ = rgba;
    gLiveSurfaceBytes += surfaceBytes(surface_);
}

void Texture::dropSurface() {
    if (!surface_) return;
    gLiveSurfaceBytes -= surfaceBytes(surface_);
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    image_ = {};
}

Texture* Texture::createWithSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = toRgba32(surface);
    if (!rgba) {
        log("Texture: cannot convert a picture to RGBA: %s", SDL_GetError());
        return nullptr;
    }
    auto* t = new Texture();
    t->adoptSurface(rgba);
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->autorelease();
    return t;
}

Texture* Texture::createWithImage(Image image) {
    if (image.empty()) return nullptr;
    // The surface borrows the image's rows (SDL does not free pixels it did not allocate).
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        log("Texture: cannot wrap a picture: %s", SDL_GetError());
        return nullptr;
    }
    auto* t = new Texture();
    t->adoptSurface(rgba);
    t->image_ = std::move(image);
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->autorelease();
    return t;
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return nullptr;
    auto* t = new Texture();
    t->width_ = pixelsWide;
    t->height_ = pixelsHigh;
    t->renderTarget_ = true;
    t->autorelease();
    return t;
}

void Texture::setSurfaceReloader(SurfaceLoader loader, std::string source) {
    loader_ = loader;
    source_ = std::move(source);
}

SDL_Surface* Texture::acquireSurface() {
    if (surface_ || renderTarget_ || !loader_) return surface_;
    SDL_Surface* loaded = loader_(source_);
    if (!loaded) {
        log("Texture: cannot reload '%s'", source_.c_str());
        return nullptr;
    }
    SDL_Surface* rgba = toRgba32(loaded);
    // A file that changed size on disk would no longer match the frames cut from it.
    if (!rgba || rgba->w != width_ || rgba->h != height_) {
        log("Texture: '%s' changed on disk; not reloaded", source_.c_str());
        if (rgba) SDL_FreeSurface(rgba);
        return nullptr;
    }
    adoptSurface(rgba);
    return surface_;
}

void Texture::releaseSurfaceIfReloadable() {
    if (loader_ && !renderTarget_) dropSurface();
}

}  // namespace engine
