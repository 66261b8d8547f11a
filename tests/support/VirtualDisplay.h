// Test support: a virtual X display of our own (Xvfb), for starting the real desktop game.
// Xvfb picks a free display number itself and says so once it is ready (-displayfd), so tests
// that run at the same time never race for one.
#pragma once

#include <sys/types.h>

#include <string>

namespace testenv {

class VirtualDisplay {
public:
    // Starts Xvfb with one screen of the given size; display() is empty when it could not start.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }
    // Whether the server still runs; a test that saw the game fail says so when it does not.
    bool alive();
    // Asks every top-level window of process `pid` to close, as a window manager does when its
    // close button is clicked: the WM_PROTOCOLS message WM_DELETE_WINDOW, sent to windows that
    // take it. The display has no window manager of its own to do it. Answers how many windows
    // were asked.
    int closeWindowsOf(pid_t pid);

private:
    pid_t pid_ = 0;
    std::string display_;
};

}  // namespace testenv
