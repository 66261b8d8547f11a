#include "frame/DLog.h"

#include <cstdio>

#include "engine/core/Log.h"

void DLog::d(const std::string& text) { engine::logLine("Log==>" + text); }

void DLog::d(const std::string& text, const std::string& second) {
    engine::logLine("Log==>" + text + second);
}

void DLog::d(const std::string& label, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "Log==>%s = %d", label.c_str(), value);
    engine::logLine(engine::utf8Truncate(buf, sizeof buf - 1));
}
