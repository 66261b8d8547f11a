// Test support: places a file cannot be written to whole, for checking that a picture or a dump
// that fails to be written is reported as a failure and leaves no partial file behind.
#pragma once

#include <string>
#include <vector>

namespace testenv {

struct FullPlace {
    std::string name;  // for the test's trace
    std::string path;  // the file to write
    bool device;       // a device that must still be there after the failed write
};

// /dev/full, a file in a folder that does not exist, and (as root, where a tmpfs can be mounted)
// a file on a file system of 8 KB. The tmpfs is unmounted when this goes.
class FullPlaces {
public:
    FullPlaces();
    ~FullPlaces();
    FullPlaces(const FullPlaces&) = delete;
    FullPlaces& operator=(const FullPlaces&) = delete;

    const std::vector<FullPlace>& places() const { return places_; }
    // "" when the place is as it was before the write (no file, or the device untouched).
    static std::string leftover(const FullPlace& place);

private:
    std::vector<FullPlace> places_;
    std::string mounted_;
};

}  // namespace testenv
