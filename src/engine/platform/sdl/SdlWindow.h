// Platform (SDL): the desktop window and its renderer. The GPU renderer when the machine has one,
// the software renderer otherwise; the draw lists go through an SdlRenderDevice on top.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    struct Options {
        std::string title = "My Game";
        int width = 450;
        int height = 800;
        bool forceSoftware = false;
        bool vsync = true;
    };

    // Null, with `error` saying why, when SDL's video or a renderer cannot be had. SDL's video
    // subsystem must be initialised.
    static std::unique_ptr<SdlWindow> create(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    // Whether presenting waits for the display (the host then needs no pacing of its own).
    bool hasVsync() const { return vsync_; }

    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }

    // In window coordinates (what mouse and finger positions are given in).
    Size windowSize() const;
    // The show-all fit of the design area in window coordinates: how input maps to design units.
    ShowAllFit inputFit() const;

    // What the renderer holds now, before it is presented (empty when it cannot be read).
    Image readPixels() const;

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
};

}  // namespace engine
