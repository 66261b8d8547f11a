/*
 * Finds the game's data folder by trying fixed places in order and taking the first that holds the
 * level table. Errors while testing a place count as "not there" and do not throw, so a failed
 * search ends in an empty string.
 */
#include "host/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace host {
namespace {

// An asset root is recognised by its data tables.
bool isAssetRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "xml" / "conf_pass.xml", ec);
}

// On Linux the link names the running binary however it was started; argv0 is the fallback when
// the link cannot be read.
fs::path executableDir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

std::string findAssetRootFrom(const std::string& exeDir) {
    const fs::path self(exeDir);
    const fs::path candidates[] = {
        self / "assets",
        (self / CANDYBOX_ASSET_DIR_FROM_BIN).lexically_normal(),
        fs::path(CANDYBOX_BUILD_ASSET_DIR),
        fs::path(CANDYBOX_INSTALL_ASSET_DIR),
    };
    for (const fs::path& dir : candidates)
        if (isAssetRoot(dir)) return dir.string();
    return "";
}

std::string findAssetRoot(const char* argv0) {
    return findAssetRootFrom(executableDir(argv0).string());
}

}  // namespace host
