// Desktop host: its command line. Players start it bare; the options are for tests and figures.
//
//   candybox [--profile DIR] [--seed N] [--software] [--window WxH] [--verbose]
//            [--capture-frame TICKS:PATH] [--first-frame-fd FD] [--stats]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct DesktopOptions {
    std::string profileDir;        // "" = the user's data folder
    std::optional<uint64_t> seed;  // none = from the clock
    bool software = false;         // skip the GPU renderer
    bool verbose = false;          // the log goes to the terminal as well as to its file
    int windowWidth = 450, windowHeight = 800;
    // Writes the picture shown after that many ticks (0: the first frame presented) to the path
    // and ends the game: how the smoke test and the start-up figure see a drawn frame.
    std::optional<int64_t> captureTicks;
    std::string capturePath;
    // For start-up figures: one byte is written to this descriptor once the first frame is
    // presented, and the game ends (-1: not asked).
    int firstFrameFd = -1;
    // On exit, prints the seconds run, ticks, frames presented and the worst frame.
    bool stats = false;
    bool help = false;
};

struct DesktopOptionsResult {
    DesktopOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

DesktopOptionsResult parseDesktopOptions(const std::vector<std::string>& args);
const char* desktopUsage();

}  // namespace host
