/*
 * Turns the command line into a SimOptions. parseSimOptions walks the arguments once, looks up the
 * name of each option that takes a value in a table and passes the text to its handler. A handler
 * checks the text first and writes its field only when the text is good; it answers with an error
 * message, or an empty string for success, and the first error stops the walk. Screenshots are
 * compared with the frame limit at the end, while whether a level or a bot exists is left for
 * SimRunner to find out.
 */
#include "host/sim/SimOptions.h"

#include <functional>
#include <map>

#include "data/Language.h"
#include "host/TextNumbers.h"

namespace host {
namespace {

using Handler = std::function<std::string(SimOptions&, const std::string&)>;

// 0 is a valid limit and differs from leaving the option out, which stores nothing and lets
// SimRunner work out the length from the input and the screenshots.
std::string parseFrames(SimOptions& o, const std::string& v) {
    int64_t n = 0;
    if (!parseInt64(v, n) || n < 0 || n > kMaxSimFrames)
        return "--frames needs a whole number of frames (0 or more), not '" + v + "'";
    o.frames = n;
    return "";
}

std::string parseSeed(SimOptions& o, const std::string& v) {
    // Unsigned, so that seeds in the upper half of the 64-bit range can be given too.
    uint64_t n = 0;
    if (!parseUint64(v, n)) return "--seed needs a whole number (0 or more), not '" + v + "'";
    o.seed = n;
    return "";
}

std::string parseStart(SimOptions& o, const std::string& v) {
    if (v == "menu") {
        o.start = SimOptions::Start::Menu;
        return "";
    }
    if (v == "endless") {
        o.start = SimOptions::Start::Endless;
        return "";
    }
    // The bound at INT32_MAX keeps the cast to int exact. level:3 gives index 3; a level that does
    // not exist passes here and is reported when SimRunner starts the game.
    const std::string prefix = "level:";
    int64_t index = 0;
    if (v.compare(0, prefix.size(), prefix) == 0 &&
        parseInt64(std::string_view(v).substr(prefix.size()), index) && index >= 0 &&
        index <= INT32_MAX) {
        o.start = SimOptions::Start::Level;
        o.levelIndex = int(index);
        return "";
    }
    return "--start takes menu, level:I (I a level index from 0) or endless, not '" + v + "'";
}

std::string parseAutoplay(SimOptions& o, const std::string& v) {
    // Without a colon, find answers npos and substr(0, npos) takes the whole text, so greedy keeps
    // the default pace; random:5 splits into the name random and a tap every 5 frames.
    const std::size_t colon = v.find(':');
    const std::string name = v.substr(0, colon);
    int64_t every = engine::Bot::kDefaultTapEvery;
    const bool paceOk =
        colon == std::string::npos || (parseInt64(std::string_view(v).substr(colon + 1), every) &&
                                       every >= 1 && every <= SimOptions::kMaxTapEvery);
    if ((name != "greedy" && name != "random") || !paceOk)
        return "--autoplay takes greedy or random, optionally :EVERY (frames between taps, 1 to " +
               std::to_string(SimOptions::kMaxTapEvery) + "), not '" + v + "'";
    o.autoplay = name;
    o.autoplayEvery = int(every);
    return "";
}

std::string parseScreenshot(SimOptions& o, const std::string& v) {
    // Splits at the first colon, so the path may hold more of them: 30:out/a:b.png means frame 30
    // and the path out/a:b.png. A text that stops at its first colon has no path and is refused.
    std::size_t colon = v.find(':');
    int64_t frame = 0;
    if (colon == std::string::npos || !parseInt64(std::string_view(v).substr(0, colon), frame) ||
        frame < 1 || frame > kMaxSimFrames || colon + 1 == v.size())
        return "--screenshot takes FRAME:PATH with FRAME from 1, not '" + v + "'";
    o.screenshots.push_back({frame, v.substr(colon + 1)});
    return "";
}

std::string parseLanguage(SimOptions& o, const std::string& v) {
    std::optional<Strings::Language> language = Language::fromCode(v);
    if (!language) return "--lang takes zh or en, not '" + v + "'";
    o.language = language;
    return "";
}

// Checks the range only; a descriptor that is not open shows up as a failed write after frame 1.
std::string parseFd(SimOptions& o, const std::string& v) {
    int64_t fd = 0;
    if (!parseInt64(v, fd) || fd < 0 || fd > 65535)
        return "--first-frame-fd needs a descriptor number, not '" + v + "'";
    o.firstFrameFd = int(fd);
    return "";
}

// Takes the field by reference, so that the plain path options share one check; the name serves
// only the message.
std::string nonEmpty(const char* name, std::string& field, const std::string& v) {
    if (v.empty()) return std::string(name) + " needs a path";
    field = v;
    return "";
}

// Options that take a value. --help and --stats take none, so parseSimOptions deals with them
// before it looks here. The table is built on the first call and shared by later ones.
const std::map<std::string, Handler>& valueOptions() {
    static const std::map<std::string, Handler> table = {
        {"--profile", [](SimOptions& o,
                         const std::string& v) { return nonEmpty("--profile", o.profileDir, v); }},
        {"--seed", parseSeed},
        {"--start", parseStart},
        {"--frames", parseFrames},
        {"--input",
         [](SimOptions& o, const std::string& v) { return nonEmpty("--input", o.inputFile, v); }},
        {"--autoplay", parseAutoplay},
        {"--dump",
         [](SimOptions& o, const std::string& v) { return nonEmpty("--dump", o.dumpFile, v); }},
        {"--screenshot", parseScreenshot},
        {"--first-frame-fd", parseFd},
        {"--lang", parseLanguage},
    };
    return table;
}

// Options given twice would silently lose one value; only --screenshot may repeat.
bool mayRepeat(const std::string& name) {
    return name == "--screenshot";
}

}  // namespace

// On an error the result holds the message together with whatever was read before it, so look at
// ok() before using the options.
SimOptionsResult parseSimOptions(const std::vector<std::string>& args) {
    SimOptionsResult r;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // --name=value is accepted as well as --name value.
        if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Only the first equals sign splits, so --input=a=b names the file a=b.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Help does not end the walk: a bad argument after it still gives an error.
        if (name == "--help" || name == "-h") {
            r.options.help = true;
            continue;
        }
        // Counted after the split, so --seed=1 followed by --seed 2 is caught as a repeat.
        if (++seen[name] > 1 && !mayRepeat(name)) {
            r.error = name + " is given more than once";
            return r;
        }
        // --stats=1 passes this branch by, is not in the table either, and so ends as an unknown
        // argument.
        if (name == "--stats" && !inlineValue) {
            r.options.stats = true;
            continue;
        }
        auto it = valueOptions().find(name);
        if (it == valueOptions().end()) {
            r.error = "unknown argument '" + args[i] + "'";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = name + " needs a value";
                return r;
            }
            // Moving i on keeps the loop from reading the value as an option of its own.
            value = args[++i];
        }
        r.error = it->second(r.options, value);
        if (!r.ok()) return r;
    }
    // Checked after the walk because --frames may come after --screenshot. With --frames 60, a
    // screenshot at 60 passes and one at 61 is an error.
    if (r.options.frames)
        for (const SimOptions::Screenshot& s : r.options.screenshots)
            if (s.frame > *r.options.frames) {
                r.error = "--screenshot at frame " + std::to_string(s.frame) +
                          " lies beyond --frames " + std::to_string(*r.options.frames);
                return r;
            }
    return r;
}

// Leaves out argv[0], the program's own name. A null entry becomes an empty string, because
// building a std::string from a null pointer is undefined.
SimOptionsResult parseSimOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseSimOptions(args);
}

// The default pace, the key names and the design size are plain text here, so a change to the
// constants or parsers behind them has to be repeated by hand.
const char* simUsage() {
    return "usage: candybox-sim [--profile DIR] [--seed N] [--start menu|level:I|endless] "
           "[--frames N]\n"
           "                    [--input FILE] [--autoplay greedy|random[:EVERY]] [--dump FILE]\n"
           "                    [--screenshot FRAME:PATH]... [--stats] [--lang zh|en]\n"
           "--lang sets the system's language (default: from LC_ALL, LC_MESSAGES, LANG); a "
           "language\n"
           "the player chose on the start screen and saved in the profile still wins.\n"
           "Runs the game without a window. Without --frames it runs up to the last frame that "
           "the\n"
           "input file or a screenshot names (at least one frame), or until the game ends.\n"
           "--autoplay lets a bot play once a game is in play: greedy taps the biggest group, "
           "random\n"
           "taps anywhere over the box; EVERY is the frames from one tap to the next (default "
           "20).\n"
           "The input file holds one event a line, FRAME first (frames count from 1, '#' starts "
           "a\n"
           "comment):\n"
           "  F down X Y | F move X Y | F up X Y   one touch, design units (720 x 1280, y up)\n"
           "  F hover X Y                          the mouse moved there with no button held\n"
           "  F back                               the back key (the same as F key Escape)\n"
           "  F key NAME                           a key by its SDL name: Left, Right, Up, Down,\n"
           "                                       PageUp, PageDown, Return, Space, Escape,\n"
           "                                       1, 2, 3, P\n"
           "  F wheel DY                           the mouse wheel, DY > 0 away from the player\n"
           "  F background | F foreground          the app leaves the screen or comes back\n"
           "  F tilt X Y Z                         one accelerometer sample in g\n"
           "  F dump PATH                          a dump after that frame\n"
           "For start-up figures, --first-frame-fd FD writes one byte to FD once frame 1 is "
           "drawn.\n";
}

}  // namespace host
