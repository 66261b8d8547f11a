// Test support: pictures made and read in memory, through the engine's Image.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace testimage {

// A w x h picture of one colour.
engine::Image filled(int w, int h, engine::Color4B fill);
// A picture whose pixels are given row by row from the top (w * h colours).
engine::Image fromPixels(int w, int h, const std::vector<engine::Color4B>& pixels);
engine::Color4B pixelAt(const engine::Image& image, int x, int y);
// Writes a one-colour PNG at dir/name; its path, or "" when it cannot be written.
std::string writeFilledPng(const std::string& dir, const std::string& name, int w, int h,
                           engine::Color4B fill);

}  // namespace testimage
