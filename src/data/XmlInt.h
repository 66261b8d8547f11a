// Data: the one way a table turns a field's text into an integer.
#pragma once

#include <cstdint>
#include <string_view>

// C decimal: leading white space, an optional sign, then digits up to the first non-digit; no
// digits (or an empty text) give 0. A number beyond the int32 range saturates at its limits.
int32_t xmlToInt(std::string_view text);
