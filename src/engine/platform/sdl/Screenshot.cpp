/*
 * Draws frames into an image in memory with SDL's software renderer and writes that image as a
 * PNG. The surface lies over the image's own pixels, so what capture() draws is what savePng()
 * encodes, with no reading back.
 */
#include "engine/platform/sdl/Screenshot.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/ImageCodec.h"

namespace engine {

Screenshot::Screenshot() {
    // The software renderer needs neither SDL's video subsystem nor a display.
    image_.width = kWidth;
    image_.height = kHeight;
    // The pixels get their full size, 720 x 1280 x 4 = 3686400 bytes, before the surface points at
    // them; they must not be resized afterwards.
    image_.pixels.assign(std::size_t(kWidth) * kHeight * 4, 0);
    surface_ = surfaceOver(image_);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("Screenshot: cannot make a software renderer: %s", SDL_GetError());
        return;
    }
    // It is the current device only when no window draws: a window's device stays current.
    device_ = new SdlRenderDevice(renderer_, currentRenderDevice() == nullptr);
}

Screenshot::~Screenshot() {
    // Each object uses the one freed after it; image_, a member, outlives them all.
    delete device_;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Screenshot::capture(const DrawList& list) {
    if (!device_) return false;
    device_->draw(list);
    // SDL may batch draw calls; the flush carries them out, so the pixels are complete on return.
    SDL_RenderFlush(renderer_);
    return true;
}

bool Screenshot::savePng(const std::string& path, std::string* error) const {
    std::string why;
    if (encodePngFile(image_, path, &why)) return true;
    log("Screenshot: cannot write '%s': %s", path.c_str(), why.c_str());
    if (error) *error = "cannot write '" + path + "': " + why;
    return false;
}

bool writeScreenshot(const DrawList& list, const std::string& path, std::string* error) {
    Screenshot shot;
    if (!shot.ok() || !shot.capture(list)) {
        if (error) *error = "cannot draw the picture: " + std::string(SDL_GetError());
        return false;
    }
    return shot.savePng(path, error);
}

}  // namespace engine
