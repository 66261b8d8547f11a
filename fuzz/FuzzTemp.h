// Where a fuzz target keeps the files it writes for every input: a folder of its own, on a
// memory-backed file system when there is one. On a disk, rewriting a file many thousand times a
// second makes the kernel write it back (ext4 flushes a file truncated and written again when it
// is closed), and the fuzzer then waits on the disk rather than the code.
#pragma once

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzztemp {

inline std::filesystem::path root() {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The run's folder, `prefix`-<pid>, made on the first call (a target has one). libFuzzer ends its
// processes without their exit handlers (seen at the end of -runs, of -max_total_time and of each
// -fork job), so a folder outlives its run: the next run of the target removes those whose process
// is gone, and at most one per worker is left in memory between runs.
inline const std::filesystem::path& folder(const char* prefix) {
    namespace fs = std::filesystem;
    static const fs::path dir = [prefix] {
        const std::string stem = std::string(prefix) + "-";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(stem, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + stem.size(), nullptr, 10);
            if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
        }
        const fs::path made = root() / (stem + std::to_string(getpid()));
        fs::remove_all(made, ec);
        if (!fs::create_directories(made, ec)) std::abort();
        return made;
    }();
    return dir;
}

}  // namespace fuzztemp
