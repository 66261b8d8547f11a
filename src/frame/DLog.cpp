#include "frame/DLog.h"

#include "engine/core/Log.h"

void DLog::d(const std::string& text) {
    engine::logLine("Log==>" + text);
}

void DLog::d(const std::string& text, const std::string& second) {
    engine::logLine("Log==>" + text + second);
}

void DLog::d(const std::string& label, int value) {
    // Formatted whole first, then cut to what a 128-byte buffer holds: a cut made by the
    // formatting itself could split a character.
    std::string line = "Log==>" + label + " = " + std::to_string(value);
    engine::logLine(engine::utf8Truncate(line, kLabelledLineMax));
}
