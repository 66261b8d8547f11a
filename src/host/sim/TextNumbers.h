// Headless runner: strict number parsing for the command line and the input file. Every byte
// sequence is either a number in the plain form or rejected; nothing reads past the text.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// Decimal digits with an optional leading '-' or '+'; false on anything else or on overflow.
bool parseInt64(std::string_view text, int64_t& out);
// As parseInt64, for values that must not be negative.
bool parseUint64(std::string_view text, uint64_t& out);
// [+-]digits[.digits] or [+-].digits; no exponent, no "inf" or "nan", so the value is always finite.
bool parseDecimal(std::string_view text, double& out);

}  // namespace host
