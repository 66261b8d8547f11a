// Desktop host: the game in a window, the counterpart of a phone's activity. It owns the window,
// paces the 60 Hz ticks to real time, turns window events into touches and lifecycle calls, and
// asks the player to confirm leaving between ticks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Host.h"
#include "host/desktop/DesktopOptions.h"

namespace engine {
class SdlRenderDevice;
class SdlWindow;
}  // namespace engine

namespace host {

class DesktopHost : public engine::Host {
public:
    DesktopHost();
    ~DesktopHost() override;

    // Runs the game until it ends; the process exit code.
    int run(const DesktopOptions& options, const std::string& assetRoot);

    // Returns at once; the confirmation comes between ticks.
    void showDialogExit() override { exitAsked_ = true; }

private:
    void askExit();
    bool capture(const std::string& path);
    void enterBackground();
    void enterForeground();

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::SdlRenderDevice> device_;
    bool exitAsked_ = false;
    bool inBackground_ = false;
    bool dropBacklog_ = false;
};

}  // namespace host
