// Hosts: floating-point numbers to and from text, the same text on every build. std::to_chars
// and std::from_chars do it where the standard library has them for floating point; the
// browser's does not yet, and there the same shortest form is found through printf and strtod.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace detail {

// The shortest digits that read back as `value` (positive and finite), as printf's "%.*e" gives
// them: the nearest text of each length, so the first that reads back is the one to_chars picks.
template <typename Real>
std::string shortestScientific(Real value) {
    constexpr int kMaxDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
        Real back = sizeof(Real) == sizeof(float) ? Real(std::strtof(buf, nullptr))
                                                  : Real(std::strtod(buf, nullptr));
        if (back == value || digits == kMaxDigits) return buf;
    }
}

// to_chars' plain form: fixed notation unless scientific is shorter.
template <typename Real>
std::string shortestText(Real value) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    std::string sign = value < 0 ? "-" : "";
    std::string sci = shortestScientific(value < 0 ? -value : value);
    std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the dot
    int exponent = std::atoi(sci.c_str() + e + 1);
    const int n = int(digits.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written out exactly, not padded with zeros: to_chars does so.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", double(value < 0 ? -value : value));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, std::size_t(exponent + 1)) + "." +
                digits.substr(std::size_t(exponent + 1));
    else
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    if (magnitude.size() < 2) magnitude.insert(0, "0");
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + "e" +
                             (exponent < 0 ? "-" : "+") + magnitude;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace detail

// The shortest text that reads back as the same number; finite values only.
template <typename Real>
std::string shortestText(Real value) {
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    return detail::shortestText(value);
#endif
}

// A whole decimal text (no leading '+') as a double; false when it is not one or out of range.
inline bool readDouble(const std::string& text, double& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
#else
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
#endif
}

}  // namespace host
