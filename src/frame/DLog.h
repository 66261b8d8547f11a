// Frame: the game's debug lines, each beginning with "Log==>".
#pragma once

#include <cstddef>
#include <string>

class DLog {
public:
    static void d(const std::string& text);
    static void d(const std::string& text, const std::string& second);
    // "label = value", formatted into a 128-byte buffer: a longer line is cut, at a character
    // boundary so the line stays valid UTF-8.
    static void d(const std::string& label, int value);

    static constexpr std::size_t kLabelledLineMax = 127;
};
