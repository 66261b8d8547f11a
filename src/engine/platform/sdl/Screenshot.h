// Platform (SDL): pictures of frames without any display, through SDL's software renderer.
#pragma once

#include <string>

#include "engine/render/Image.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class DrawList;
class SdlRenderDevice;

// A 720 x 1280 RGBA picture that frames are drawn into. Keeping one across several shots keeps
// its uploads; a single shot is writeScreenshot().
class Screenshot {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    Screenshot();
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // False (with a log line) when the surface or the software renderer could not be made.
    bool ok() const { return device_ != nullptr; }
    // Draws the list over the whole picture (the previous one is cleared).
    bool capture(const DrawList& list);
    // The picture the renderer draws into.
    const Image& image() const { return image_; }
    // The device that draws it (its uploads stay while the screenshot lives).
    SdlRenderDevice* device() const { return device_; }
    // Writes the picture as PNG; false with `error` set when it cannot be written.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    Image image_;
    SDL_Surface* surface_ = nullptr;  // over image_'s pixels
    SDL_Renderer* renderer_ = nullptr;
    SdlRenderDevice* device_ = nullptr;
};

// Draws the list and writes it as a PNG at `path`. False, with `error` saying why, when the
// picture cannot be made or written.
bool writeScreenshot(const DrawList& list, const std::string& path, std::string* error = nullptr);

}  // namespace engine
