/*
 * Gathers lines in one shared store while notes are enabled, and hands them over as a batch.
 */
#include "engine/core/TickNotes.h"

#include "engine/app/Runtime.h"

namespace engine::ticknotes {
namespace {

struct Notes {
    bool enabled = false;
    std::vector<std::string> lines;
};

Notes& notes() {
    static Notes* const n = Runtime::get().keep(new Notes(), Runtime::remake<Notes>);
    return *n;
}

}  // namespace

void setEnabled(bool on) {
    Notes& n = notes();
    n.enabled = on;
    // Lines not yet taken are dropped, so the next measurement doesn't start with them.
    if (!on) n.lines.clear();
}

bool enabled() {
    return notes().enabled;
}

void add(std::string_view what, std::string_view detail) {
    Notes& n = notes();
    if (!n.enabled) return;
    std::string line(what);
    // "decode" with detail "a.png" gives "decode a.png".
    if (!detail.empty()) line.append(" ").append(detail);
    n.lines.push_back(std::move(line));
}

std::vector<std::string> take() {
    // The swap empties the store, so no line is handed out twice.
    std::vector<std::string> out;
    out.swap(notes().lines);
    return out;
}

}  // namespace engine::ticknotes
