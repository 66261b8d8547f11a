// Core: the debug log. Lines go to stderr, to a ring of recent lines that the headless runner
// puts in its dump, and to a log file when a host names one. Every line is kept valid UTF-8.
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

// Lines also go to the file at `path` (its folder is made if missing). The file an earlier run
// left there is kept beside it as path + ".1", replacing an older one. When the file reaches
// maxBytes it starts again from empty with a line that says so, so the two files stay small and
// the newest lines are always in it. False (and nothing written) when the file cannot be opened.
inline constexpr std::size_t kLogFileMaxBytes = 256 * 1024;
bool setLogFile(const std::string& path, std::size_t maxBytes = kLogFileMaxBytes);
void closeLogFile();

// Cuts s to at most maxBytes without splitting a UTF-8 sequence; invalid bytes become '?'.
std::string utf8Truncate(const std::string& s, std::size_t maxBytes);

}  // namespace engine
