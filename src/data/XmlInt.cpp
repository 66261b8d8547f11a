/*
 * Converts the leading decimal number of a text in one pass, saturating instead of overflowing: it
 * skips white space, takes a sign, gathers digits below zero in 64 bits and applies the sign last.
 */
#include "data/XmlInt.h"

#include <limits>

int32_t xmlToInt(std::string_view text) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number: its range holds INT32_MIN itself.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // "-42x" goes 0, -4, -42 and stops at the x.
        value = value * 10 - (text[i] - '0');
        if (value < kMin) {
            value = kMin;
            // Further digits cannot bring it back within range.
            break;
        }
    }
    if (negative) return static_cast<int32_t>(value);
    // "2147483648" gathers to -2147483648, below -2147483647, so the answer is 2147483647.
    return value < -std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(-value);
}
