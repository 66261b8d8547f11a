/*
 * Turns the text of an input file into events ordered by frame, or into one error. readInputScript
 * loads the file within a size limit and passes the text to parseInputScript, which cuts it into
 * lines; parseLine then reads the frame number, looks the verb up in kVerbs and checks what
 * follows it. Problems travel back as plain strings, where an empty string means good; the line
 * number and then the file's path are put in front on the way out.
 */
#include "host/sim/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/TextNumbers.h"
#include "host/sim/SimOptions.h"

namespace host {
namespace {

using engine::ScriptedEvent;
using Kind = ScriptedEvent::Kind;

// Line feed is not in the list because lines are cut at it before. The carriage return is, so
// files with CRLF line ends parse the same.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view nextWord(std::string_view& rest) {
    // The caller's view is moved on in place, so repeated calls walk along the line. At the end of
    // the line the word comes back empty, which parseLine uses to tell a missing word from a wrong
    // one.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = trim(s)).empty()) out.push_back(nextWord(s));
    return out;
}

// Shown in a message, a word from the file is cut short and stripped of bytes a terminal would
// act on.
std::string quoted(std::string_view w) {
    std::string out = "'";
    for (std::size_t i = 0; i < w.size() && i < 40; ++i) {
        auto c = static_cast<unsigned char>(w[i]);
        out += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    }
    if (w.size() > 40) out += "...";
    return out + "'";
}

struct Verb {
    const char* name;
    Kind kind;
    int numbers;  // how many numbers follow the verb
};

// The -1 of key and dump is not a count: parseLine handles both and returns before it compares the
// number of arguments.
constexpr Verb kVerbs[] = {
    {"down", Kind::Down, 2},
    {"move", Kind::Move, 2},
    {"up", Kind::Up, 2},
    {"hover", Kind::Hover, 2},
    {"back", Kind::Back, 0},
    {"key", Kind::Key, -1},
    {"wheel", Kind::Wheel, 1},
    {"background", Kind::Background, 0},
    {"foreground", Kind::Foreground, 0},
    {"tilt", Kind::Tilt, 3},
    {"dump", Kind::Dump, -1},
};

const Verb* findVerb(std::string_view w) {
    for (const Verb& v : kVerbs)
        if (w == v.name) return &v;
    return nullptr;
}

// "" when the line is good; otherwise what is wrong with it.
std::string parseLine(std::string_view line, bool& empty, ScriptedEvent& out) {
    // The cut comes before anything else is read, so a '#' ends the line inside a dump path too:
    // "5 dump a#b" writes to "a". Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::string_view rest = trim(line);
    empty = rest.empty();
    if (empty) return "";

    std::string_view frameWord = nextWord(rest);
    int64_t frame = 0;
    if (!parseInt64(frameWord, frame) || frame < 1 || frame > kMaxSimFrames)
        return "the line must start with a frame number from 1, not " + quoted(frameWord);
    out.frame = frame;

    std::string_view verbWord = nextWord(rest);
    const Verb* verb = findVerb(verbWord);
    if (!verb)
        return verbWord.empty() ? std::string("no event after the frame number")
                                : "unknown event " + quoted(verbWord);
    out.kind = verb->kind;

    if (verb->kind == Kind::Dump) {
        if (rest.empty()) return "dump needs a path";
        for (char c : rest)
            if (static_cast<unsigned char>(c) < 0x20)
                return "the dump path holds a control character";
        // The path is all that is left of the line, so spaces inside it are kept, while those
        // around it are already trimmed.
        out.path = std::string(rest);
        return "";
    }

    if (verb->kind == Kind::Key) {
        out.key = engine::keyCodeFromName(rest);
        if (out.key == engine::KeyCode::None)
            return rest.empty() ? std::string("key needs a key name")
                                : "unknown key " + quoted(rest) +
                                      " (Left, Right, Up, Down, PageUp, PageDown, Return, Space, "
                                      "Escape, Menu)";
        return "";
    }

    std::vector<std::string_view> args = words(rest);
    if (int(args.size()) != verb->numbers)
        return std::string(verb->name) + " takes " + std::to_string(verb->numbers) +
               (verb->numbers == 1 ? " number" : " numbers") + ", not " +
               std::to_string(args.size());
    double values[3] = {0, 0, 0};
    // Each kind has its own limit; the verbs that take a point share the coordinate limit. It
    // holds for both signs, since the test below uses fabs.
    const double limit = verb->kind == Kind::Tilt    ? kMaxTilt
                         : verb->kind == Kind::Wheel ? kMaxWheel
                                                     : kMaxInputCoordinate;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!parseDecimal(args[i], values[i])) return "not a number: " + quoted(args[i]);
        // Written as "not within" so that a NaN would be refused as well. The bound also keeps the
        // later casts to float in range.
        if (!(std::fabs(values[i]) <= limit)) return "out of range: " + quoted(args[i]);
    }
    if (verb->kind == Kind::Tilt) {
        std::copy(values, values + 3, out.tilt);
    } else if (verb->kind == Kind::Wheel) {
        out.wheel = float(values[0]);
    } else if (verb->numbers == 2) {
        out.point = engine::Vec2(float(values[0]), float(values[1]));
    }
    return "";
}

}  // namespace

InputScriptResult parseInputScript(std::string_view text) {
    InputScriptResult r;
    int lineNo = 0;
    std::size_t pos = 0;
    // The "<=" lets a text that ends in a line feed have one last empty line: "1 back\n" has 7
    // characters, so pos becomes 7 and the line is empty and skipped. An empty text goes round
    // once and gives no events and no error.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        ScriptedEvent e;
        bool empty = false;
        std::string problem = parseLine(line, empty, e);
        if (!problem.empty()) {
            // One bad line drops the events read before it, so a caller gets the whole script or
            // none of it.
            r.events.clear();
            r.errorLine = lineNo;
            r.error = "line " + std::to_string(lineNo) + ": " + problem;
            return r;
        }
        if (!empty) r.events.push_back(std::move(e));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    // The sort must be stable: a down and an up on the same frame have to stay in file order.
    // Lines may therefore stand in any frame order in the file.
    std::stable_sort(
        r.events.begin(), r.events.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return r;
}

InputScriptResult readInputScript(const std::string& path) {
    InputScriptResult r;
    std::error_code ec;
    // On some systems a folder opens as a stream and fails only on reading, so it is asked about
    // first. The error_code form does not throw; for a missing path it answers false, and the open
    // below reports it.
    if (std::filesystem::is_directory(path, ec)) {
        r.error = "cannot read input file '" + path + "': it is a folder";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot read input file '" + path + "'";
        return r;
    }
    // Read in pieces up to the limit, so a device or a pipe that never ends is refused too.
    std::string text;
    char buf[1 << 16];
    // The last piece is usually shorter than the buffer, which makes read() fail although bytes
    // arrived; gcount() keeps that piece. The next read gets nothing and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, std::size_t(in.gcount()));
        // Tested after each piece, so the text outgrows the limit by at most one buffer of 64 KB.
        if (text.size() > kMaxInputFileBytes) {
            r.error = "input file '" + path + "' is larger than " +
                      std::to_string(kMaxInputFileBytes >> 20) + " MB";
            return r;
        }
    }
    // Reaching the end of the file does not set bad(), so this catches only a real read error.
    if (in.bad()) {
        r.error = "cannot read input file '" + path + "'";
        return r;
    }
    InputScriptResult parsed = parseInputScript(text);
    if (!parsed.ok()) parsed.error = path + ": " + parsed.error;
    return parsed;
}

}  // namespace host
