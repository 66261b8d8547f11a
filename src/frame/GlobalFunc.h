// Frame: number and random helpers shared by every screen. The game's randomness all comes from
// the C library's 48-bit generator, which the host seeds once at start.
#pragma once

#include <string>

class GlobalFunc {
public:
    // The decimal form, as "%d" gives it.
    static std::string int2string(const int& n);
    // A random integer from min to max, both included, each value equally likely.
    static int getRand(int min, int max);
};
