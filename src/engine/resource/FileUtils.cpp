#include "engine/resource/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

enum class Found { Usable, Absent, Outside, NotAFile, TooLarge };

const char* reason(Found f) {
    switch (f) {
        case Found::Outside:
            return "it leads out of the game's folders";
        case Found::NotAFile:
            return "it is not a regular file";
        case Found::TooLarge:
            return "it is larger than any asset";
        default:
            return "";
    }
}

bool inside(const fs::path& path, const fs::path& folder) {
    auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// `candidate` = `base` / a relative name. The name's "..", and links anywhere on the way, are
// followed before the check, so neither can reach past the base.
Found look(const fs::path& base, const fs::path& candidate) {
    std::error_code ec;
    if (!fs::exists(fs::status(candidate, ec))) return Found::Absent;  // a dangling link too
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) return Found::Absent;
    fs::path folder = fs::weakly_canonical(base, ec);
    if (ec || !inside(real, folder)) return Found::Outside;
    struct stat s {};
    if (::stat(real.c_str(), &s) != 0) return Found::Absent;
    if (!S_ISREG(s.st_mode)) return Found::NotAFile;
    if (std::uintmax_t(s.st_size) > FileUtils::kMaxAssetBytes) return Found::TooLarge;
    return Found::Usable;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils* const instance = Runtime::get().keep(new FileUtils(), [](FileUtils& f) {
        f.setAssetRoot("");
        f.setSearchPaths({});
        f.setAllArrived(true);
    });
    return *instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    root_ = dir;
    std::lock_guard<std::mutex> lock(reportedMutex_);
    reported_.clear();  // another root: its refusals are news
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::refuse(const std::string& name, const char* why) const {
    std::lock_guard<std::mutex> lock(reportedMutex_);
    if (reported_.insert(name).second) log("FileUtils: asset '%s' refused: %s", name.c_str(), why);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    fs::path asked(name);
    if (asked.is_absolute()) {
        refuse(name, "an asset is named relative to the game's folders");
        return "";
    }
    // With no root set the root is the working folder, which is what a relative path means.
    fs::path root = root_.empty() ? fs::path(".") : fs::path(root_);
    std::vector<fs::path> bases;
    for (const std::string& entry : searchPaths_) {
        fs::path base(entry);
        bases.push_back(base.is_absolute() ? base : root / base);
    }
    bases.push_back(root);  // always the last place looked in
    Found refused = Found::Absent;
    for (const fs::path& base : bases) {
        fs::path candidate = base / asked;
        Found f = look(base, candidate);
        if (f == Found::Usable) return candidate.lexically_normal().string();
        if (f != Found::Absent && refused == Found::Absent) refused = f;
    }
    if (refused != Found::Absent) refuse(name, reason(refused));
    return "";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The file may have changed since it was looked at: what is read is bounded all the same.
    char buf[64 * 1024];
    std::size_t n;
    bool tooLarge = false;
    while (!tooLarge && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        tooLarge = out.size() + n > kMaxAssetBytes;
        if (!tooLarge) out.append(buf, n);
    }
    const bool ok = !tooLarge && !std::ferror(f);
    std::fclose(f);
    if (tooLarge) refuse(name, reason(Found::TooLarge));
    if (!ok) std::string().swap(out);
    return ok;
}

}  // namespace engine
