// Headless runner: a small streaming JSON writer for the dump. Strings come out as valid UTF-8
// whatever bytes they held (a bad sequence becomes U+FFFD), numbers that JSON cannot carry (NaN,
// infinities) come out as null, and the same values always give the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
public:
    explicit JsonWriter(int indent = 2) : indent_(indent) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Inside an object: the name of the next value.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int64_t n);
    JsonWriter& value(int n) { return value(int64_t(n)); }
    JsonWriter& value(unsigned n) { return value(int64_t(n)); }
    JsonWriter& value(double d);
    // The shortest text that reads back as the same float (not the double it widens to).
    JsonWriter& value(float f);
    JsonWriter& null();

    // The text so far; complete once every object and array is closed.
    const std::string& str() const { return out_; }

    // The JSON form of a string, quotes included.
    static std::string quote(std::string_view s);

private:
    void beforeValue();
    void newline();

    struct Level {
        bool isObject;
        bool empty = true;
    };
    std::string out_;
    std::vector<Level> stack_;
    bool afterKey_ = false;
    int indent_;
};

}  // namespace host
