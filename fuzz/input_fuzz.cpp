// Arbitrary bytes as a candybox-sim input file, from memory and from a file. Besides the
// sanitizers it checks what the runner relies on: either events or an error naming a line inside
// the text, never both; events in frame order and within the frames a run can have; coordinates
// and tilts finite and inside their bounds; a dump path without control characters.
//
// The reader lives in the sim host, which the fuzz build does not link; its one source file is
// compiled in here.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "../src/host/sim/InputScript.cpp"
#include "FuzzTemp.h"

namespace {

using Kind = engine::ScriptedEvent::Kind;

void check(const host::InputScriptResult& r, std::string_view text) {
    if (!r.ok()) {
        if (!r.events.empty()) std::abort();
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n';
        if (r.errorLine < 1 || std::size_t(r.errorLine) > lines) std::abort();
        return;
    }
    int64_t last = 1;
    for (const engine::ScriptedEvent& e : r.events) {
        if (e.frame < last || e.frame > host::kMaxSimFrames) std::abort();
        last = e.frame;
        switch (e.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                if (!(std::fabs(e.point.x) <= host::kMaxInputCoordinate) ||
                    !(std::fabs(e.point.y) <= host::kMaxInputCoordinate))
                    std::abort();
                break;
            case Kind::Tilt:
                for (double t : e.tilt)
                    if (!(std::fabs(t) <= host::kMaxTilt)) std::abort();
                break;
            case Kind::Dump:
                if (e.path.empty()) std::abort();
                for (char c : e.path)
                    if (static_cast<unsigned char>(c) < 0x20) std::abort();
                break;
            default:
                break;
        }
    }
}

const std::string& scratchFile() {
    static const std::string path =
        (fuzztemp::folder("candybox-input-fuzz") / "input.txt").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    host::InputScriptResult fromMemory = host::parseInputScript(text);
    check(fromMemory, text);

    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    host::InputScriptResult fromFile = host::readInputScript(scratchFile());
    // The file gives what the memory gave; only the message gains the path.
    if (fromFile.ok() != fromMemory.ok() || fromFile.events.size() != fromMemory.events.size() ||
        fromFile.errorLine != fromMemory.errorLine)
        std::abort();
    return 0;
}
