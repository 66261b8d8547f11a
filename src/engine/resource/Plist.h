// Resource: Apple XML property lists (sprite sheets, particle systems) read into a small tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PlistEntry;

struct PlistValue {
    enum class Type : uint8_t { None, Dict, Array, String, Integer, Real, Bool };

    Type type = Type::None;
    std::string string;  // String (and <date>/<data>, kept as their text)
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::vector<PlistEntry> dict;  // in document order; a repeated key keeps its first value
    std::vector<PlistValue> array;

    bool isDict() const { return type == Type::Dict; }
    bool isArray() const { return type == Type::Array; }
    bool isString() const { return type == Type::String; }
    bool isNumber() const { return type == Type::Integer || type == Type::Real; }

    // The value of a dict key, or null (also when this is not a dict).
    const PlistValue* find(const std::string& key) const;
    // Integer, real and bool as a number; a string that is a whole number too (some writers put
    // numbers in <string>). `fallback` otherwise.
    double asNumber(double fallback = 0) const;
    int64_t asInteger(int64_t fallback = 0) const;
    // Bool, a number (non-zero) or the strings "true"/"false"; `fallback` otherwise.
    bool asBool(bool fallback = false) const;
    // The text of a string; "" for anything else.
    const std::string& asString() const;

    // Shortcuts on a dict's key.
    double numberAt(const std::string& key, double fallback = 0) const;
    bool boolAt(const std::string& key, bool fallback = false) const;
    const std::string& stringAt(const std::string& key) const;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

// Containers deeper than this make the document malformed: the tree is freed recursively, and a
// hostile file must not be able to run the stack out.
inline constexpr int kPlistMaxDepth = 256;

// Parses a plist document held in memory into `out`. On any fault (not XML, not a plist, a value
// without its key, a number that is not one, too deep) answers false with `out` empty and, when
// given, `error` saying why. Tags it does not know are skipped with their content.
bool parsePlist(const char* data, std::size_t size, PlistValue& out, std::string* error = nullptr);
// Reads an asset found through FileUtils; on failure `out` is empty and one line names the file.
bool readPlist(const std::string& assetPath, PlistValue& out);

}  // namespace engine
