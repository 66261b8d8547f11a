// Hosts: where the asset root is. Beside the binary first (an unpacked or installed build), then
// the build folder's asset root, then the installed data folder.
#pragma once

#include <string>

namespace host {

// "" when none of the places holds an asset root.
std::string findAssetRoot(const char* argv0);

}  // namespace host
