// Web host: the game in a browser page, on the page's canvas. The browser drives the frames;
// each one runs the 60 Hz ticks that are due, turns the page's pointer events into touches and
// draws. The assets are in the page's preloaded file system.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Host.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/DrawList.h"

namespace engine {
class SdlRenderDevice;
class SdlWindow;
}  // namespace engine

namespace host {

class WebHost : public engine::Host {
public:
    WebHost();
    ~WebHost() override;

    // Sets the game up and hands the frames to the browser; false, with a line on stderr, when
    // the canvas or the assets cannot be had.
    bool start(const std::string& assetRoot);

    // A page is left by closing it, not by the game: the ask is dropped.
    void showDialogExit() override {}

private:
    static void frame(void* self);
    void runFrame();
    void setBackground(bool background);
    void stop();

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::SdlRenderDevice> device_;
    engine::SdlInput input_;
    engine::DrawList list_;
    engine::FramePacer pacer_;
    double last_ = 0;
    bool firstFrameShown_ = false;
    bool inBackground_ = false;
};

}  // namespace host
