/*
 * Builds JSON text piece by piece in out_. stack_ holds one entry for each open object or array,
 * noting whether it is still empty, and afterKey_ says that a key waits for its value. Each value
 * goes through beforeValue() first, which settles the separator, while key() writes its own.
 * Callers must pair each begin with its end and put a key before each value inside an object.
 */
#include "host/sim/JsonWriter.h"

#include <cmath>

#include "host/NumberText.h"

namespace host {
namespace {

// Decodes one UTF-8 sequence at s[i]; answers its length, or 0 if it is not well formed
// (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t validSequence(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    uint32_t cp = 0, min = 0;
    // The lead byte gives the length, its own payload bits and the smallest code point that needs
    // this length. E2 82 AC gives 2, then 0x82, then 0x20AC, which is above 0x800 and so valid; C0
    // 80 gives 0, below 0x80, and is refused as overlong.
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07, min = 0x10000;
    else
        return 0;
    // This must come before the loop, which would read past the end on a sequence cut short.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string JsonWriter::quote(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = validSequence(s, i);
        if (n == 0) {
            // Only one byte is skipped, so reading picks up again at the next possible start. A
            // cut-off E2 82 at the end becomes two replacement characters.
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
        i += n;
    }
    out += '"';
    return out;
}

void JsonWriter::newline() {
    if (indent_ <= 0) return;
    out_ += '\n';
    // The indent follows the stack's depth at this moment, so a closing call must pop before it
    // comes here, or its bracket would stand one level too deep.
    out_.append(stack_.size() * std::size_t(indent_), ' ');
}

void JsonWriter::beforeValue() {
    // key() has already written the comma and the line break, so the value follows directly on the
    // same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;
    if (!stack_.back().empty) out_ += ',';
    stack_.back().empty = false;
    newline();
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (!stack_.empty() && !stack_.back().empty) out_ += ',';
    if (!stack_.empty()) stack_.back().empty = false;
    newline();
    out_ += quote(name);
    out_ += indent_ > 0 ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    stack_.push_back({true});
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    stack_.push_back({false});
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // Read before the pop, which would lose it. An object without keys then closes on the same
    // line as {}.
    bool wasEmpty = stack_.empty() || stack_.back().empty;
    if (!stack_.empty()) stack_.pop_back();
    if (!wasEmpty) newline();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    bool wasEmpty = stack_.empty() || stack_.back().empty;
    if (!stack_.empty()) stack_.pop_back();
    if (!wasEmpty) newline();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    beforeValue();
    out_ += quote(s);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t n) {
    beforeValue();
    out_ += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::value(double d) {
    beforeValue();
    // JSON has no form for infinity or NaN, so both become null.
    if (!std::isfinite(d)) {
        out_ += "null";
        return *this;
    }
    // The shortest text that reads back as the same double: stable from run to run.
    out_ += shortestText(d);
    return *this;
}

JsonWriter& JsonWriter::value(float f) {
    beforeValue();
    if (!std::isfinite(f)) {
        out_ += "null";
        return *this;
    }
    // Kept apart from the double overload because the shortest text depends on the type: 0.1f
    // gives 0.1 here, but widened to double it would give 0.10000000149011612.
    out_ += shortestText(f);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

}  // namespace host
