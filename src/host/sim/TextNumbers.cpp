#include "host/sim/TextNumbers.h"

#include <charconv>
#include <string>

namespace host {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace

bool parseInt64(std::string_view text, int64_t& out) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!allDigits(text)) return false;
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

bool parseUint64(std::string_view text, uint64_t& out) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (!allDigits(text)) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseDecimal(std::string_view text, double& out) {
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
    std::size_t dot = body.find('.');
    std::string_view whole = body.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    bool wholeOk = whole.empty() || allDigits(whole);
    bool fractionOk = dot == std::string_view::npos ? true : (fraction.empty() || allDigits(fraction));
    // At least one digit somewhere, and a dot must have a digit on one side of it.
    if (!wholeOk || !fractionOk || (whole.empty() && fraction.empty())) return false;
    // from_chars does not take a leading '+'; the shape is already checked, so hand it the rest.
    std::string plain(text.substr(text[0] == '+' ? 1 : 0));
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), out);
    // Out of range answers result_out_of_range for huge literals; treat those as malformed.
    return ec == std::errc() && end == plain.data() + plain.size();
}

}  // namespace host
