// Headless runner: the candybox-sim command line.
//
//   candybox-sim [--profile DIR] [--seed N] [--start menu|level:I|endless] [--frames N]
//                [--input FILE] [--autoplay greedy|random[:EVERY]] [--dump FILE]
//                [--screenshot FRAME:PATH]... [--stats] [--lang zh|en]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Strings.h"
#include "engine/app/BotRegistry.h"

namespace host {

struct SimOptions {
    enum class Start { Menu, Level, Endless };
    // The slowest pace a bot may be given: a minute between taps.
    static constexpr int kMaxTapEvery = 3600;

    struct Screenshot {
        int64_t frame = 0;
        std::string path;
    };

    std::string profileDir;        // "" = a fresh temporary folder, removed at exit
    std::optional<uint64_t> seed;  // none = from the clock
    Start start = Start::Menu;
    int levelIndex = 0;             // with Start::Level
    std::optional<int64_t> frames;  // none = up to the last frame anything asks for
    std::string inputFile;
    std::string autoplay;                               // "" = none, else "greedy" or "random"
    int autoplayEvery = engine::Bot::kDefaultTapEvery;  // frames from one tap to the next
    std::string dumpFile;
    std::vector<Screenshot> screenshots;
    bool stats = false;
    // The system's language for this run; none = from the locale variables, as the desktop.
    std::optional<Strings::Language> language;
    // For start-up figures: frame 1 is drawn into the software picture and one byte is written to
    // this descriptor as soon as it is (-1: not asked).
    int firstFrameFd = -1;
    bool help = false;
};

struct SimOptionsResult {
    SimOptions options;
    std::string error;  // "" when the command line was good
    bool ok() const { return error.empty(); }
};

// Frames are counted from 1; this bound keeps frame arithmetic far from overflow.
inline constexpr int64_t kMaxSimFrames = int64_t(1) << 40;

SimOptionsResult parseSimOptions(const std::vector<std::string>& args);
SimOptionsResult parseSimOptions(int argc, const char* const* argv);

const char* simUsage();

}  // namespace host
