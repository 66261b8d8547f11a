#include "engine/resource/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/Runtime.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils* const instance = Runtime::get().keep(new FileUtils(), [](FileUtils& f) {
        f.setAssetRoot("");
        f.setSearchPaths({});
    });
    return *instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    root_ = dir;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    fs::path asked(name);
    if (asked.is_absolute()) return isFile(asked) ? name : "";

    fs::path root(root_);
    for (const std::string& entry : searchPaths_) {
        fs::path base(entry);
        if (!base.is_absolute()) base = root / base;
        fs::path candidate = base / asked;
        if (isFile(candidate)) return candidate.lexically_normal().string();
    }
    // The asset root is always the last place looked in; with no root set this is the working
    // folder, which is what a relative path means anyway.
    fs::path candidate = root_.empty() ? asked : root / asked;
    return isFile(candidate) ? candidate.lexically_normal().string() : "";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[64 * 1024];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
