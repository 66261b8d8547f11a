// Store: what the store believes of its file before SQLite reads it, and of each saved row after.
// SQLite takes a file cut short for a smaller database and a flipped bit in a value for the value;
// these checks catch what it does not.
#pragma once

#include <cstdint>
#include <string>

namespace engine::storefile {

// Why the file at `path` cannot be a whole store, or "" when it may be one (or is missing). An
// empty file with no -wal beside it is what a start-up leaves for a moment before it writes the
// first page, and passes.
std::string shapeProblem(const std::string& path);

// The check kept with each row: it covers the key, the kind and the value.
int64_t rowSum(const std::string& key, const char* kind, int64_t value);

}  // namespace engine::storefile
