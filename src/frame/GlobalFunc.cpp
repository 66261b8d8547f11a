#include "frame/GlobalFunc.h"

#include <cmath>
#include <cstdlib>

std::string GlobalFunc::int2string(const int& n) {
    return std::to_string(n);
}

int GlobalFunc::getRand(int min, int max) {
    // u in [0, 1]: a 31-bit draw made single precision, which rounds the largest draws up to 1.0.
    float u = static_cast<float>(lrand48()) / 2147483648.0f;
    float span = static_cast<float>(max) - static_cast<float>(min) + 1.0f;
    float r = u * span + static_cast<float>(min);
    // Rounding down rather than toward zero keeps a range below zero as even as one above it;
    // for the game's ranges (min >= 0) the two are the same.
    float down = std::floor(r);
    if (down >= static_cast<float>(max)) return max;  // u == 1.0, and keeps the int conversion safe
    if (down <= static_cast<float>(min)) return min;
    return static_cast<int>(down);
}
