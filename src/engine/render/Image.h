// Render: the engine's own picture in memory, the one pixel type outside the platform folders.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return pixels.empty(); }
};

}  // namespace engine
