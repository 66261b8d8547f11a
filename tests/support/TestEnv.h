// Test support: what every test that touches the game shares.
#pragma once

#include <string>

namespace testenv {

// The asset root the build laid out.
std::string assetRoot();
// A fresh temporary folder, removed when the test process exits.
std::string makeTempDir(const std::string& prefix);
// How many of the recent log lines contain `needle`.
int countLogLinesContaining(const std::string& needle);
// A file's whole content; "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testenv
