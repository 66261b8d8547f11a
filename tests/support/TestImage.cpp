/*
 * Builds images from colours as four bytes a pixel, in the order r, g, b, a, and reads single
 * pixels back from that layout.
 */
#include "support/TestImage.h"

#include "engine/render/ImageCodec.h"

namespace testimage {

using engine::Color4B;

engine::Image filled(int w, int h, Color4B fill) {
    return fromPixels(w, h, std::vector<Color4B>(std::size_t(w) * std::size_t(h), fill));
}

// The size is not compared with the number of colours; the caller must pass exactly w * h.
engine::Image fromPixels(int w, int h, const std::vector<Color4B>& pixels) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.pixels.reserve(pixels.size() * 4);
    for (const Color4B& c : pixels) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    return image;
}

Color4B pixelAt(const engine::Image& image, int x, int y) {
    // Rows follow each other without padding: in a picture 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const uint8_t* p =
        image.pixels.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

std::string writeFilledPng(const std::string& dir, const std::string& name, int w, int h,
                           Color4B fill) {
    std::string path = dir + "/" + name;
    return engine::encodePngFile(filled(w, h, fill), path) ? path : "";
}

}  // namespace testimage
