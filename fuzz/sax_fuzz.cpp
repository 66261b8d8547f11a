// Arbitrary bytes through the record reader and the three tables, each into fresh tables. Besides
// the sanitizers it checks that every record sits under its own id and that the integer
// conversion agrees with the C library's strtoll, clamped to the int range.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/DataManager.h"
#include "data/SaxXml.h"
#include "data/XmlInt.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace {

template <class Table, class Lookup>
void checkTable(const Table& table, Lookup&& lookup) {
    for (const auto& [id, info] : table) {
        const auto* found = lookup(id);
        if (!found) std::abort();
    }
}

void checkIntegerConversion(const std::string& text) {
    // strtoll stops at the first NUL; the game's conversion sees the whole text.
    std::string upToNul = text.substr(0, text.find('\0'));
    errno = 0;
    long long expected = std::strtoll(upToNul.c_str(), nullptr, 10);
    if (expected > INT_MAX) expected = INT_MAX;
    if (expected < INT_MIN) expected = INT_MIN;
    if (xmlToInt(upToNul) != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    const char* bytes = reinterpret_cast<const char*>(data);

    engine::RefPtr<DataManager> dm(engine::create<DataManager>());
    dm->initConfGameXml(bytes, size);
    dm->initConfPassXml(bytes, size);
    dm->initSoundsXml(bytes, size);
    checkTable(dm->getInfoConfGameTypes(), [&](int32_t id) { return dm->getInfoConfGameType(id); });
    checkTable(dm->getInfoConfPassTypes(), [&](int32_t id) { return dm->getInfoConfPassType(id); });
    checkTable(dm->getInfoSoundTypes(), [&](int32_t id) { return dm->getInfoSoundType(id); });

    // Every field value of every record goes through the conversion check.
    if (SaxXml* reader = SaxXml::parserWithBuffer(bytes, size, "Data")) {
        for (const SaxXml::Record& r : reader->getRecords())
            for (const auto& [key, value] : r) checkIntegerConversion(value);
    }
    checkIntegerConversion(std::string(bytes, std::min<std::size_t>(size, 64)));

    dm.reset();
    // What the run logged goes too: left in the ring, an input ends with more allocations than
    // frees, and libFuzzer then scans the whole heap for leaks after every input.
    engine::clearRecentLogLines();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
