/*
 * Gathers paths where a write cannot finish, and tells afterwards whether a failed write left
 * something behind.
 */
#include "support/FullDisk.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestEnv.h"

namespace testenv {

FullPlaces::FullPlaces() {
    places_.push_back({"/dev/full", "/dev/full", true});
    const std::string dir = makeTempDir("full-place");
    places_.push_back({"a folder that is not there", dir + "/not-there/out", false});
    const std::string tiny = dir + "/tiny";
    // Mounting can be refused even to root; the place is then absent, and the list has two entries
    // instead of three.
    if (geteuid() == 0 && mkdir(tiny.c_str(), 0755) == 0 &&
        mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=8k") == 0) {
        mounted_ = tiny;
        places_.push_back({"a file system of 8 KB", tiny + "/out", false});
    }
}

FullPlaces::~FullPlaces() {
    // MNT_DETACH takes the mount out of the tree at once, even while a file on it is open.
    if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
}

std::string FullPlaces::leftover(const FullPlace& place) {
    struct stat st {};
    // lstat does not follow links, so even a dangling link counts as left behind.
    const bool there = lstat(place.path.c_str(), &st) == 0;
    if (place.device) return there && S_ISCHR(st.st_mode) ? "" : "the device is gone";
    return there ? "a partial file of " + std::to_string(st.st_size) + " bytes was left" : "";
}

}  // namespace testenv
