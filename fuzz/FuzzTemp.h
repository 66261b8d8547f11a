// Where a fuzz target keeps the files it writes for every input: a folder of its own, on a
// memory-backed file system when there is one. On a disk, rewriting a file many thousand times a
// second makes the kernel write it back (ext4 flushes a file truncated and written again when it
// is closed), and the fuzzer then waits on the disk rather than the code.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzztemp {

inline std::filesystem::path root() {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The run's folder, made on the first call (named after `prefix`) and removed when the run ends.
// A target has one.
inline const std::filesystem::path& folder(const char* prefix) {
    static const std::filesystem::path dir = [prefix] {
        std::string tmpl = (root() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(""), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace fuzztemp
