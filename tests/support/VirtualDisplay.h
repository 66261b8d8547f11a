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

private:
    pid_t pid_ = 0;
    std::string display_;
};

}  // namespace testenv
