/*
 * Sends each log line to stderr if switched on, to a size-limited file if one is open, and to a
 * ring of recent lines in memory. log() formats the text, and logLine() replaces broken UTF-8 and
 * hands the line on. The setters and the writers share one LogState, kept by the Runtime.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/Runtime.h"

namespace engine {
namespace {

struct LogFile {
    std::FILE* out = nullptr;
    std::string path;
    std::size_t maxBytes = 0, written = 0;

    void close() {
        if (out) std::fclose(out);
        out = nullptr;
    }
    // Flushed line by line: the lines before a crash are the ones wanted.
    void write(const std::string& line) {
        if (!out) return;
        // The extra 1 is the newline. With a limit of 100 and 90 written, a line of 9 bytes just
        // fits and one of 10 starts the file again.
        if (written + line.size() + 1 > maxBytes) restart();
        // restart() may fail to reopen the file, which leaves out null.
        if (!out) return;
        written += std::fprintf(out, "%s\n", line.c_str()) > 0 ? line.size() + 1 : 0;
        std::fflush(out);
    }
    void restart() {
        close();
        out = std::fopen(path.c_str(), "w");
        written = 0;
        // The notice counts towards the limit too; a failed fprintf answers a negative number,
        // taken as 0.
        if (out)
            written = std::size_t(std::max(
                0, std::fprintf(out, "(the log reached %zu bytes and started again)\n", maxBytes)));
    }
};

struct LogState {
    std::deque<std::string> ring;
    bool toStderr = true;
    LogFile file;
};

LogState& state() {
    // A reset empties only the ring; the stderr switch and an open file stay as they are.
    static LogState* const s =
        Runtime::get().keep(new LogState(), [](LogState& s) { s.ring.clear(); });
    return *s;
}

// Length of the UTF-8 sequence that starts with byte c, or 0 if c cannot start one.
std::size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII characters, so they start nothing.
    if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
    if ((c & 0xF0) == 0xE0) return 3;
    // Lead bytes above 0xF4 would encode values past U+10FFFF, the end of Unicode.
    if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
    return 0;
}

}  // namespace

// Copies whole sequences while they fit and puts '?' for a byte that belongs to none, moving on by
// that one byte. So C3 41 becomes "?A", and C3 A9 with room for 1 byte gives an empty string.
std::string utf8Truncate(const std::string& s, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(s.size(), maxBytes));
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = sequenceLength(c);
        bool valid = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!valid) n = 1;
        // Stops here rather than trying shorter characters further on, so the result stands for an
        // unbroken start of the input.
        if (out.size() + n > maxBytes) break;
        if (valid)
            out.append(s, i, n);
        else
            out.push_back('?');
        i += n;
    }
    return out;
}

void logLine(const std::string& line) {
    // Nothing is cut with this limit, since each '?' takes the place of exactly one byte; the call
    // only repairs.
    std::string clean = utf8Truncate(line, line.size());
    LogState& st = state();
    if (st.toStderr) std::fprintf(stderr, "%s\n", clean.c_str());
    st.file.write(clean);
    st.ring.push_back(std::move(clean));
    if (st.ring.size() > kLogRingSize) st.ring.pop_front();
}

void log(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n < 0) return;
    // An over-long line is cut at a character boundary rather than mid-sequence.
    logLine(utf8Truncate(buf, sizeof buf - 1));
}

std::deque<std::string> recentLogLines() {
    return state().ring;
}
void clearRecentLogLines() {
    state().ring.clear();
}
void setLogToStderr(bool on) {
    state().toStderr = on;
}

bool setLogFile(const std::string& path, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    LogFile& file = state().file;
    // Closed first because it may be the very file renamed below, and Windows does not rename a
    // file held open this way.
    file.close();
    // File system errors land in ec instead of being thrown; the answer depends only on whether
    // fopen succeeds.
    std::error_code ec;
    const fs::path at(path);
    if (at.has_parent_path()) fs::create_directories(at.parent_path(), ec);
    if (fs::exists(at, ec)) fs::rename(at, fs::path(path + ".1"), ec);
    file.path = path;
    file.maxBytes = maxBytes;
    file.written = 0;
    file.out = std::fopen(path.c_str(), "w");
    return file.out != nullptr;
}

void closeLogFile() {
    state().file.close();
}

}  // namespace engine
