// Test support: running the real binaries of the build as a user would, from a shell.
#pragma once

#include <string>

namespace process {

struct Result {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out, err;
};

// Runs `command` through /bin/sh, capturing its output and error streams.
Result run(const std::string& command);
// The path of a binary the build made (candybox, candybox-sim).
std::string binary(const std::string& name);
// Single-quotes a word for the shell.
std::string quote(const std::string& word);

}  // namespace process
