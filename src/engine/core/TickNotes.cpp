#include "engine/core/TickNotes.h"

namespace engine::ticknotes {
namespace {

bool gEnabled = false;
std::vector<std::string>& notes() {
    static std::vector<std::string> n;
    return n;
}

}  // namespace

void setEnabled(bool on) {
    gEnabled = on;
    if (!on) notes().clear();
}

bool enabled() {
    return gEnabled;
}

void add(std::string_view what, std::string_view detail) {
    if (!gEnabled) return;
    std::string line(what);
    if (!detail.empty()) line.append(" ").append(detail);
    notes().push_back(std::move(line));
}

std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(notes());
    return out;
}

}  // namespace engine::ticknotes
