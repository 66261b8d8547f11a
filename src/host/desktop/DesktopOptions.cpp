/*
 * Turns the argument list into a DesktopOptionsResult in one pass from left to right. Plain flags
 * set a bool; options with a value take the next argument through the local helper value(), which
 * moves the loop index on, and numbers go through the strict parsers of TextNumbers.h. The first
 * problem fills the error and returns at once, so the options may be half filled then, and a
 * caller must test ok() before using them.
 */
#include "host/desktop/DesktopOptions.h"

#include "host/TextNumbers.h"

namespace host {

DesktopOptionsResult parseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptionsResult r;
    DesktopOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one, whatever it looks like: in "--profile --seed"
        // the word --seed becomes the folder. It steps i by reference, so the loop does not read
        // the value again as an option. A missing or empty value sets the error.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--profile") {
            if (!value(o.profileDir)) return r;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t n = 0;
            if (!parseUint64(v, n)) {
                r.error = "--seed needs a whole number (0 or more), not '" + v + "'";
                return r;
            }
            // A seed of 0 is stored as a set seed, which differs from the empty optional of a run
            // without --seed.
            o.seed = n;
        } else if (a == "--capture-frame") {
            if (!value(v)) return r;
            std::size_t colon = v.find(':');
            int64_t ticks = -1;
            // The first colon splits, so 0:a:b.png gives tick 0 and the path a:b.png. An empty
            // path is refused here, and an empty tick count by parseInt64.
            if (colon == std::string::npos ||
                !parseInt64(std::string_view(v).substr(0, colon), ticks) || ticks < 0 ||
                colon + 1 == v.size()) {
                r.error = "--capture-frame takes TICKS:PATH, not '" + v + "'";
                return r;
            }
            o.captureTicks = ticks;
            o.capturePath = v.substr(colon + 1);
        } else if (a == "--window") {
            if (!value(v)) return r;
            std::size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // 450x800 splits at the first x into 450 and 800; 450x800x2 fails because parseInt64
            // refuses 800x2. The upper bound of 16384 a side also keeps the casts to int below
            // lossless.
            if (x == std::string::npos || !parseInt64(std::string_view(v).substr(0, x), w) ||
                !parseInt64(std::string_view(v).substr(x + 1), h) || w < 90 || h < 160 ||
                w > 16384 || h > 16384) {
                r.error = "--window takes WIDTHxHEIGHT (at least 90x160), not '" + v + "'";
                return r;
            }
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        } else if (a == "--first-frame-fd") {
            if (!value(v)) return r;
            int64_t fd = -1;
            if (!parseInt64(v, fd) || fd < 0 || fd > 65535) {
                r.error = "--first-frame-fd needs a descriptor number, not '" + v + "'";
                return r;
            }
            o.firstFrameFd = int(fd);
        } else {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    return r;
}

const char* desktopUsage() {
    return "usage: candybox [--profile DIR] [--seed N] [--software] [--window WxH] [--verbose]\n"
           "                [--capture-frame TICKS:PATH] [--first-frame-fd FD] [--stats]\n"
           "  --profile DIR   folder of the saved game (default: the user's data folder)\n"
           "  --seed N        seed of the game's random draws (default: from the clock)\n"
           "  --software      draw without the GPU\n"
           "  --window WxH    the window's size at start (default 450x800)\n"
           "  --verbose       print the log in the terminal too (it is always in candybox.log in\n"
           "                  the data folder, the run before in candybox.log.1)\n"
           "  --capture-frame TICKS:PATH  save the picture shown after TICKS ticks as a PNG, then "
           "quit\n"
           "  --first-frame-fd FD         write one byte to FD once the first frame is shown, then "
           "quit\n"
           "  --stats         on exit, print the seconds run, ticks, frames presented and the "
           "worst frame\n"
           "F11 switches full screen; Esc is the back key.\n";
}

}  // namespace host
