// Desktop host: the game in a window. It prepares what the game finds at start (asset root, save
// folder, random seed, the log file and the words of the leave-the-game question) and hands the
// game to the SDL platform's desktop loop.
#pragma once

#include <string>

#include "host/desktop/DesktopOptions.h"

namespace host {

// In the data folder (the profile folder when one is given); the run before is kept beside it
// with ".1" after the name.
inline constexpr const char* kLogFileName = "candybox.log";

// Runs the game until it ends; the process exit code.
int runDesktop(const DesktopOptions& options, const std::string& assetRoot);

}  // namespace host
