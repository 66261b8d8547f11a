// Store: what the store believes of its file before SQLite reads it, and of each saved row after.
// SQLite takes a file cut short for a smaller database and a flipped bit in a value for the value;
// these checks catch what it does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;

namespace engine::storefile {

// Why the file at `path` cannot be a whole store, or "" when it may be one (or is missing). An
// empty file with no -wal beside it is what a start-up leaves for a moment before it writes the
// first page, and passes.
std::string shapeProblem(const std::string& path);

// The check kept with each row: it covers the key, the kind and the value.
int64_t rowSum(const std::string& key, const char* kind, int64_t value);

// What an open asks of a connection to the file, in this order. Each answers a SQLite code;
// SQLITE_CORRUPT comes with the reason.
// Before anything writes: SQLite's quick check, then whether the file is a store of ours.
int vet(sqlite3* db, std::string& reason);
// Inside a write transaction: the table made or brought up to date, each row without a check
// given one, the file stamped as ours. A row failing its check makes the file corrupt.
int adopt(sqlite3* db, std::string& reason);
// Every row that passes its check, ordered by key.
std::vector<KeyValueStore::Entry> believed(sqlite3* db);

}  // namespace engine::storefile
