// Platform (SDL): what a game on SDL opens first and closes last, shared by the desktop's loop and
// the browser's: SDL itself, the window with its renderer and the sound device (silence when
// there is none), and the game's going to the background and back.
#pragma once

#include <memory>

#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

class Application;
class DrawList;
class SdlRenderDevice;

class SdlSession {
public:
    SdlSession();
    ~SdlSession();

    // False, with a line on stderr, when SDL or the window cannot be had.
    bool open(const SdlWindow::Options& options);
    void close();

    SdlWindow& window() { return *window_; }
    // Draws the list on the renderer; show() puts it on screen (between the two, the picture
    // can be read back).
    void draw(const DrawList& list);
    void show();

    // Sound paused and the application told; each does nothing when already so. False then.
    bool enterBackground(Application* app);
    bool enterForeground(Application* app);
    bool inBackground() const { return inBackground_; }

private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderDevice> device_;
    bool inBackground_ = false;
};

}  // namespace engine
