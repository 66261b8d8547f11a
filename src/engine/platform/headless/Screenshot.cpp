/*
 * Draws a DrawList into an off-screen surface with SDL's software renderer and writes that surface
 * as a PNG. Surface, renderer and device are built in that order, each resting on the one before.
 * savePng encodes whatever the surface holds at that moment, so capture has to come first;
 * writeScreenshot runs the whole chain for a single picture.
 */
#include "engine/platform/headless/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlRenderDevice.h"

namespace engine {

Screenshot::Screenshot() {
    // The software renderer needs neither SDL's video subsystem nor a display.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("Screenshot: cannot make a software renderer: %s", SDL_GetError());
        return;
    }
    // It is the current device only when no window draws: a window's device stays current.
    device_ = new SdlRenderDevice(renderer_, currentRenderDevice() == nullptr);
}

Screenshot::~Screenshot() {
    // Taken down in the reverse order of making: the device draws through the renderer, and the
    // renderer into the surface.
    delete device_;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Screenshot::capture(const DrawList& list) {
    if (!device_) return false;
    device_->draw(list);
    // SDL may batch draw calls; the flush puts them into the surface's pixels before savePng reads
    // them.
    SDL_RenderFlush(renderer_);
    return true;
}

bool Screenshot::savePng(const std::string& path, std::string* error) const {
    std::string why;
    if (!surface_)
        why = "no picture";
    else if (path.empty())
        why = "no file name";
    else if (IMG_SavePNG(surface_, path.c_str()) != 0)
        why = IMG_GetError();
    if (why.empty()) return true;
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
