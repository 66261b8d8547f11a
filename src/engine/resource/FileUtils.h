// Resource: where assets are found. A relative asset path ("images/game/bg.jpg") is looked up in
// each search path in order, then in the asset root itself, which always stays the last place.
// Every asset kind (pictures, sheets, sounds, the font, the XML tables) is found here, so this is
// where a name from a data file is kept inside the game's folders: an absolute name, one that
// climbs out with "..", one whose link leads out, and anything that is not a regular file of a
// sane size are refused with one log line, and the game plays on without that asset.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    // No asset comes near this; a bigger file is a mistake or a trap, not something to load.
    static constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

    static FileUtils& getInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return root_; }
    // Entries relative to the asset root (or absolute: the program's own folders); replaces the
    // list. A file is found in an entry only when it lies inside that entry.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of a usable asset, or "" when no search location holds one.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Reads the whole file (found through the search paths), at most kMaxAssetBytes; false, with
    // `out` empty, on failure.
    bool getContents(const std::string& name, std::string& out) const;

    // Whether every asset is in place. A web page shows its first screen while the rest is still
    // on its way; a screen that leads on to pictures not yet there waits until this says so.
    // Always so where the asset root is a folder on the machine.
    void setAllArrived(bool arrived) { allArrived_ = arrived; }
    bool allArrived() const { return allArrived_; }

private:
    void refuse(const std::string& name, const char* why) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    bool allArrived_ = true;
    mutable std::mutex reportedMutex_;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
