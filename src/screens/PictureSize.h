// Screens: sizes of pictures that lay a screen out, measured without showing them.
#pragma once

#include <string>

#include "engine/core/Math.h"

// What a screen measures by a missing mark picture: about the width of the drawn marks, so a swipe
// still needs a real stroke to flip a page.
inline constexpr float kFallbackMarkWidth = 40;

// The picture's size in design units, or `fallback` (logged) when it cannot be loaded.
engine::Size pictureSize(const std::string& path, engine::Size fallback);
float pictureWidth(const std::string& path, float fallback);
