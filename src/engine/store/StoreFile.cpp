/*
 * Judges a database file from outside, by its size and first 100 bytes, and computes the checksum
 * that tells a damaged row from a good one. The file test reads without SQLite and answers ""
 * whenever it cannot decide, leaving the verdict to SQLite. The row sum chains one running hash
 * through key, kind and value, so their order is part of the result.
 */
#include "engine/store/StoreFile.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine::storefile {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

uint64_t fnv1a(uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

std::string shapeProblem(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return "";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return "";  // SQLite will say what is wrong with it
    if (size == 0) {
        // A missing -wal sets ec and returns the largest uintmax_t, so the size counts only when
        // ec is clear.
        const uintmax_t wal = fs::file_size(path + "-wal", ec);
        if (!ec && wal > 0)
            return "it is empty while its -wal holds " + std::to_string(wal) + " bytes";
        return "";
    }
    if (size < kHeaderSize) return "it is cut short (" + std::to_string(size) + " bytes)";
    std::array<unsigned char, kHeaderSize> header{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return "";
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return "it is no database";
    // Page size, big-endian at offset 16; 1 stands for 65536. SQLite judges a bad one itself.
    uint32_t pageSize = (uint32_t(header[16]) << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "";
    // With 4096-byte pages, 8192 bytes pass, while 10000 leave a remainder of 1808 and are
    // reported.
    if (size % pageSize != 0)
        return "it is cut short (" + std::to_string(size) + " bytes, not a whole number of " +
               std::to_string(pageSize) + "-byte pages)";
    return "";
}

// Changing the seed, the field order or the terminators would make rows already saved fail their
// check.
int64_t rowSum(const std::string& key, const char* kind, int64_t value) {
    uint64_t h = 0xcbf29ce484222325ULL;
    h = fnv1a(h, key.data(), key.size() + 1);  // the terminating zero keeps the fields apart
    h = fnv1a(h, kind, std::strlen(kind) + 1);
    const std::string digits = std::to_string(value);
    h = fnv1a(h, digits.data(), digits.size());
    int64_t out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

}  // namespace engine::storefile
