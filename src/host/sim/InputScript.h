// Headless runner: the input file. One event a line:
//
//   FRAME down X Y | FRAME move X Y | FRAME up X Y     one touch, design units
//   FRAME hover X Y                                      the mouse moved with no button held
//   FRAME back | FRAME background | FRAME foreground
//   FRAME key NAME                                       a key by its SDL name (Left, PageUp...)
//   FRAME wheel DY                                       the mouse wheel, DY > 0 away from you
//   FRAME tilt X Y Z                                     one accelerometer sample in g
//   FRAME dump PATH                                      a dump after that frame
//
// Frames count from 1, numbers may be decimals, '#' starts a comment, blank lines are fine. The
// file comes from outside: any bytes give either events or an error naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/headless/ScriptedInput.h"

namespace host {

struct InputScriptResult {
    std::vector<engine::ScriptedEvent> events;  // in frame order, file order within a frame
    std::string error;                          // "" when every line was good
    int errorLine = 0;                          // 1-based line of the first bad line
    bool ok() const { return error.empty(); }
};

// Coordinates beyond this are no touch a screen can make; they are refused rather than passed on.
inline constexpr double kMaxInputCoordinate = 1e6;
inline constexpr double kMaxTilt = 1000;
inline constexpr double kMaxWheel = 1000;
// A file larger than this is refused before it is read.
inline constexpr std::uintmax_t kMaxInputFileBytes = 64u << 20;

InputScriptResult parseInputScript(std::string_view text);
// Reads and parses a file; an unreadable file gives an error with line 0.
InputScriptResult readInputScript(const std::string& path);

}  // namespace host
