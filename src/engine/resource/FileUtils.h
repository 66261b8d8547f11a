// Resource: where assets are found. A relative asset path ("images/game/bg.jpg") is looked up in
// each search path in order, then in the asset root itself, which always stays the last place.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return root_; }
    // Entries relative to the asset root (or absolute); replaces the list.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when no search location holds it. An absolute
    // path that exists is answered as it is.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Reads the whole file (found through the search paths); false, with `out` empty, on failure.
    bool getContents(const std::string& name, std::string& out) const;

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
