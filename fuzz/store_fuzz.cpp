// Arbitrary bytes as the player's store file (and, after a "\n--wal--\n" line, as its -wal file):
// the store opens them, reads, sets, flushes, lists and reopens. It must never crash, and it must
// never lose the player's bytes: a file it gives up on is either moved aside exactly as it was, or
// left in place untouched while the game runs on memory.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzTemp.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// Every open syncs: on a disk the syncs would be most of the run.
const fs::path& folder() {
    return fuzztemp::folder("candybox-store-fuzz");
}

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main file moved aside, if the store moved one (its companions carry the same name plus
// their suffix).
const fs::path* movedAside() {
    static fs::path found;
    for (const auto& entry : fs::directory_iterator(folder())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("candybox.sqlite.corrupt-", 0) != 0) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
        found = entry.path();
        return &found;
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path(), ec);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view db = input, wal;
    bool hasWal = false;
    if (std::size_t cut = input.find("\n--wal--\n"); cut != std::string_view::npos) {
        db = input.substr(0, cut);
        wal = input.substr(cut + 9);
        hasWal = true;
    }
    const fs::path file = folder() / engine::KeyValueStore::kFileName;
    writeFile(file, db);
    if (hasWal) writeFile(fs::path(file.string() + "-wal"), wal);

    {
        engine::KeyValueStore store(folder().string());
        // A file given up on is kept: moved aside byte for byte, or left where it was.
        if (const fs::path* aside = movedAside()) {
            if (readFile(*aside) != db) std::abort();
            if (hasWal && fs::exists(aside->string() + "-wal") &&
                readFile(aside->string() + "-wal") != wal)
                std::abort();
        } else if (store.isInMemory()) {
            if (readFile(file) != db) std::abort();
        }

        (void)store.getIntegerForKey("gold", 0);
        (void)store.getBoolForKey("music", true);
        for (const auto& e : store.entries()) (void)store.getIntegerForKey(e.key, 0);
        store.setIntegerForKey("gold", 123);
        store.setBoolForKey("music", false);
        store.flush();
        store.flushPending();
        // What was just set reads back, on the file or in memory.
        if (store.getIntegerForKey("gold", 0) != 123 || store.getBoolForKey("music", true))
            std::abort();
        bool wasInMemory = store.isInMemory();
        store.reopen();
        if (!wasInMemory && !store.isInMemory() && store.getIntegerForKey("gold", 0) != 123)
            std::abort();
    }
    engine::clearRecentLogLines();
    return 0;
}
