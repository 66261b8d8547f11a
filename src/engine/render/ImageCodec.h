// Render: picture files in and out. Implemented by the platform the program links (platform/sdl
// decodes through SDL_image), so the engine itself reads no file format.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Safe to call from any thread. False (with a reason in *error if given) when the file cannot be
// read or decoded.
bool decodeImageFile(const std::string& path, Image& out, std::string* error = nullptr);
// Writes a PNG, synced to disk; on failure removes any partial file (never a device) and answers
// false.
bool encodePngFile(const Image& image, const std::string& path, std::string* error = nullptr);
// Called by a thread that decoded pictures, as it ends: the codec may keep state per thread
// (SDL keeps an error buffer) and frees it only for threads it made itself.
void releaseDecoderThreadState();

}  // namespace engine
