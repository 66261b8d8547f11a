/*
 * Checks JSON by recursive descent, moving one cursor over the text and building no tree. isValid
 * makes a Checker, whose document() goes through value() to the parsers for objects, arrays,
 * strings, numbers and literals. Each starts on its first character and, on success, leaves the
 * cursor just past its last. A failure returns false up through the callers, and the first message
 * recorded is the one reported.
 */
#include "support/JsonCheck.h"

#include <cstdint>

namespace jsoncheck {
namespace {

// Holds a view, so the text must outlive the checker. The cursor and the error are not reset, so
// one instance serves one document() call.
class Checker {
public:
    explicit Checker(std::string_view t) : t_(t) {}

    bool document() {
        space();
        if (!value(0)) return false;
        space();
        // For `1 2` the value ends at byte 1, the space is skipped, and trailing text is reported
        // at byte 2.
        return i_ == t_.size() || fail("trailing text");
    }
    std::string error;

private:
    bool fail(const char* what) {
        // The first message is the innermost: a bad string used as a key keeps its own message,
        // and the "object key" that follows is dropped.
        if (error.empty()) error = std::string(what) + " at byte " + std::to_string(i_);
        return false;
    }
    bool more() const { return i_ < t_.size(); }
    // Answers NUL at the end of the text, which starts no token, so callers can look ahead without
    // a bounds check.
    char peek() const { return more() ? t_[i_] : '\0'; }
    void space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++i_;
    }
    bool literal(std::string_view word) {
        // substr clips at the end of the text, so a cut-off `tru` compares unequal instead of
        // being read past.
        if (t_.substr(i_, word.size()) != word) return fail("bad literal");
        i_ += word.size();
        return true;
    }
    bool value(int depth) {
        // Bounds the recursion, so deep nesting fails instead of using up the stack. The outermost
        // value has depth 0, so 201 levels pass and the next is refused.
        if (depth > 200) return fail("too deep");
        switch (peek()) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                // The end of the text lands here too, so empty input gives "number expected at
                // byte 0".
                return number();
        }
    }
    bool object(int depth) {
        ++i_;
        space();
        if (peek() == '}') return ++i_, true;
        for (;;) {
            space();
            if (peek() != '"' || !string()) return fail("object key");
            space();
            if (peek() != ':') return fail("':' expected");
            ++i_;
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek() == ',') {
                // Another key must follow, so `{"a":1,}` fails with "object key" at byte 7.
                ++i_;
                continue;
            }
            if (peek() == '}') return ++i_, true;
            return fail("',' or '}' expected");
        }
    }
    bool array(int depth) {
        ++i_;
        space();
        if (peek() == ']') return ++i_, true;
        for (;;) {
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() == ']') return ++i_, true;
            return fail("',' or ']' expected");
        }
    }
    bool digits() {
        std::size_t start = i_;
        while (more() && peek() >= '0' && peek() <= '9') ++i_;
        return i_ > start;
    }
    bool number() {
        if (peek() == '-') ++i_;
        // A leading zero stands alone: in `01` the number ends after the 0, and the 1 is left for
        // the caller to refuse.
        if (peek() == '0')
            ++i_;
        else if (!digits())
            return fail("number expected");
        if (peek() == '.') {
            ++i_;
            if (!digits()) return fail("fraction digits");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (!digits()) return fail("exponent digits");
        }
        return true;
    }
    bool utf8() {
        auto c = static_cast<unsigned char>(t_[i_]);
        // The lead byte gives the length of the sequence; a stray continuation byte such as 0x80
        // gets 0 and is refused.
        std::size_t n = (c & 0xE0) == 0xC0   ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        if (n == 0 || i_ + n > t_.size()) return fail("bad UTF-8");
        // Strips the length bits. For 0xC3 0xA9, n is 2 and the mask 0x1F leaves 3; the loop then
        // makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            auto b = static_cast<unsigned char>(t_[i_ + k]);
            if ((b & 0xC0) != 0x80) return fail("bad UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        // The smallest code point that needs n bytes, indexed by n. A lower one is an overlong
        // form: 0xC0 0x80 decodes to 0, below 0x80.
        const uint32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("bad UTF-8");
        i_ += n;
        return true;
    }
    bool string() {
        ++i_;
        while (more()) {
            auto c = static_cast<unsigned char>(peek());
            if (c == '"') return ++i_, true;
            if (c < 0x20) return fail("raw control character in string");
            if (c == '\\') {
                ++i_;
                char e = peek();
                if (e == 'u') {
                    // The cursor moves before each digit and ends on the fourth, which the step
                    // after the branches then passes.
                    for (int k = 0; k < 4; ++k) {
                        ++i_;
                        char h = peek();
                        if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') ||
                              (h >= 'A' && h <= 'F')))
                            return fail("bad \\u escape");
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos ||
                           !more()) {
                    return fail("bad escape");
                }
                ++i_;
            } else if (c >= 0x80) {
                if (!utf8()) return false;
            } else {
                ++i_;
            }
        }
        return fail("unterminated string");
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

}  // namespace

bool isValid(std::string_view text, std::string* error) {
    Checker c(text);
    bool ok = c.document();
    // Written only on failure; on success the caller's string keeps what it held.
    if (!ok && error) *error = c.error;
    return ok;
}

}  // namespace jsoncheck
