// Test support: a strict JSON checker (RFC 8259 grammar, strings as valid UTF-8), so tests can
// tell that what the runner writes is a document any reader takes.
#pragma once

#include <string>
#include <string_view>

namespace jsoncheck {

// True when `text` is exactly one JSON value (with white space around it); else `error` says
// where it went wrong.
bool isValid(std::string_view text, std::string* error = nullptr);

}  // namespace jsoncheck
