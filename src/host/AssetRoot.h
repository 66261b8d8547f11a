// Hosts: where the asset root is. Beside the binary first (an unpacked build), then the data folder
// of the binary's own install prefix (<prefix>/bin -> <prefix>/share/candybox, wherever the prefix
// was put), then the build folder's asset root, then the data folder of the configured prefix.
#pragma once

#include <string>

namespace host {

// "" when none of the places holds an asset root.
std::string findAssetRoot(const char* argv0);
// The same search for a binary that lies in `exeDir`.
std::string findAssetRootFrom(const std::string& exeDir);

}  // namespace host
