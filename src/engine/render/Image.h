// Render: a decoded picture in memory, before any device has it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // straight-alpha RGBA8, rows top to bottom
    bool empty() const { return pixels.empty(); }
};

}  // namespace engine
