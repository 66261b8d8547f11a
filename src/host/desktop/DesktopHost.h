// Desktop host: the game in a window. It prepares what the game finds at start (asset root, save
// folder, random seed) and hands the game to the SDL platform's desktop loop.
#pragma once

#include <string>

#include "host/desktop/DesktopOptions.h"

namespace host {

// Runs the game until it ends; the process exit code.
int runDesktop(const DesktopOptions& options, const std::string& assetRoot);

}  // namespace host
