// Render: picture files to pixels and back (PNG and JPEG in, PNG out).
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Safe from any thread.
bool decodeImageFile(const std::string& path, Image& out, std::string* error = nullptr);
bool encodePngFile(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace engine
