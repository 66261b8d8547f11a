// Hosts: strict number parsing for command lines and the headless input file. Every byte
// sequence is either a number in the plain form or rejected; nothing reads past the text.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/NumberText.h"

namespace host {
namespace detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace detail

// Decimal digits with an optional leading '-' or '+'; false on anything else or on overflow.
inline bool parseInt64(std::string_view text, int64_t& out) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!detail::allDigits(text)) return false;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    constexpr uint64_t kMaxPositive = uint64_t(INT64_MAX);
    if (negative) {
        if (magnitude > kMaxPositive + 1) return false;
        out = magnitude == kMaxPositive + 1 ? INT64_MIN : -int64_t(magnitude);
    } else {
        if (magnitude > kMaxPositive) return false;
        out = int64_t(magnitude);
    }
    return true;
}

// As parseInt64, for values that must not be negative.
inline bool parseUint64(std::string_view text, uint64_t& out) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (!detail::allDigits(text)) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// [+-]digits[.digits] or [+-].digits; no exponent, no "inf" or "nan", so the value is always
// finite.
inline bool parseDecimal(std::string_view text, double& out) {
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
    std::size_t dot = body.find('.');
    std::string_view whole = body.substr(0, dot);
    std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    bool wholeOk = whole.empty() || detail::allDigits(whole);
    bool fractionOk =
        dot == std::string_view::npos ? true : (fraction.empty() || detail::allDigits(fraction));
    // At least one digit somewhere, and a dot must have a digit on one side of it.
    if (!wholeOk || !fractionOk || (whole.empty() && fraction.empty())) return false;
    // The reader does not take a leading '+'; the shape is already checked, so hand it the rest.
    // Huge literals are out of range; treat those as malformed.
    return readDouble(std::string(text.substr(text[0] == '+' ? 1 : 0)), out);
}

}  // namespace host
