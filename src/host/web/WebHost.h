// Web host: the game in a browser page. It prepares what the game finds at start (the asset root
// in the page's preloaded files, with the rest of them still to come, a random seed) and hands the
// game to the web platform's loop, which the browser then runs.
#pragma once

#include <string>

namespace host {

// Returns once the game runs; false when it could not start.
bool startWeb(const std::string& assetRoot);

}  // namespace host
