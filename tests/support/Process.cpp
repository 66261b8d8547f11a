/*
 * Runs a shell command with its two streams sent to files in a fresh temporary folder, and reads
 * them back once it has ended, so a long output cannot fill a pipe and block it.
 */
#include "support/Process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TestEnv.h"

namespace process {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string quote(const std::string& word) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string binary(const std::string& name) {
    return std::string(CANDYBOX_TEST_BINARY_DIR) + "/" + name;
}

Result run(const std::string& command) {
    std::string dir = testenv::makeTempDir("process");
    std::string out = dir + "/out", err = dir + "/err";
    int status = std::system((command + " >" + quote(out) + " 2>" + quote(err)).c_str());
    Result r;
    // A command the shell cannot find still exits normally, with 127, not -1.
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace process
