#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/RealWindowSize.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Made for OpenGL from the start: the GPU renderer would otherwise make the window again.
    const Uint32 gl = options.forceSoftware ? 0 : SDL_WINDOW_OPENGL;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | gl);
    if (!w->window_) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(w->window_, 90, 160);

    if (!options.forceSoftware) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
        if (!w->renderer_) log("no GPU renderer (%s): drawing in software", SDL_GetError());
    }
    if (!w->renderer_) {
        // Left alone, SDL would put the software picture on screen through a GPU renderer again,
        // loading the very driver this path avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        w->software_ = true;
    }
    if (!w->renderer_) return fail("cannot create a renderer");

    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->software_ = w->software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log("renderer: %s%s", info.name, w->vsync_ ? ", vsync" : "");
    }
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::toggleFullscreen() {
    if (!fullscreen_ && fullscreenRefused_) return;  // said once; each try would stall a frame
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("fullscreen switch failed: %s", SDL_GetError());
        fullscreen_ = !fullscreen_;
        return;
    }
    // Nobody carried the request out (an X server without a window manager): SDL would go on
    // drawing for the screen's size into the window's, and only a strip would show. The window
    // stays a window, with SDL's size its real one again (SDL goes on waiting for the size it
    // asked for otherwise, and its renderer draws for that).
    int w = 0, h = 0, realW = 0, realH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (fullscreen_ && realWindowSize(window_, realW, realH) && (realW != w || realH != h)) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, realW, realH);
        fullscreen_ = false;
        fullscreenRefused_ = true;
        log("full screen not granted (the window stayed %dx%d; no window manager?): staying in "
            "the window",
            realW, realH);
    }
}

Size SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Size(float(w), float(h));
}

ShowAllFit SdlWindow::inputFit() const {
    Size s = windowSize();
    if (s.width <= 0 || s.height <= 0) return ShowAllFit{};
    return ShowAllFit::compute(s.width, s.height, kDesignWidth, kDesignHeight);
}

Image SdlWindow::readPixels() const {
    Image image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * 4) != 0) {
        log("cannot read the window's pixels: %s", SDL_GetError());
        return Image{};
    }
    return image;
}

}  // namespace engine
