/*
 * Gives tests their asset root, temporary folders, whole files and counts of log lines. The
 * folders are noted in one list for the process, which an exit handler walks to delete them.
 */
#include "support/TestEnv.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace testenv {
namespace {

std::vector<std::string>& tempDirs() {
    // Never freed, so the list still exists when the exit handler runs, whatever the order of
    // static destruction.
    static auto* dirs = new std::vector<std::string>();
    return *dirs;
}

void removeTempDirs() {
    std::error_code ec;
    // Errors go to ec instead of being thrown, so one stubborn folder does not keep the others.
    for (const std::string& d : tempDirs()) std::filesystem::remove_all(d, ec);
}

}  // namespace

std::string assetRoot() {
    return CANDYBOX_TEST_ASSET_DIR;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string makeTempDir(const std::string& prefix) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(removeTempDirs); });
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in NUL.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    tempDirs().emplace_back(buf.data());
    return buf.data();
}

int countLogLinesContaining(const std::string& needle) {
    int n = 0;
    // A line counts once, however often it holds the needle.
    for (const std::string& l : engine::recentLogLines())
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace testenv
