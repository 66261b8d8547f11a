// Core: the debug log. Lines go to stderr and to a ring of recent lines that the headless runner
// puts in its dump. Every line is kept valid UTF-8.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace engine {

// printf-style; writes one line.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

// The most recent lines, oldest first (at most kLogRingSize).
inline constexpr std::size_t kLogRingSize = 200;
std::deque<std::string> recentLogLines();
void clearRecentLogLines();

// Whether lines also go to stderr (the headless runner and the tests keep stderr quiet).
void setLogToStderr(bool on);

// Cuts s to at most maxBytes without splitting a UTF-8 sequence; invalid bytes become '?'.
std::string utf8Truncate(const std::string& s, std::size_t maxBytes);

}  // namespace engine
