/*
 * Holds a picture's pixels, lets them go once they can be reloaded, and brings them back on
 * demand. Pixels enter through adoptImage and leave through dropImage, which keep the shared byte
 * count in step. Width and height stay when the pixels go, so a reload can be checked against
 * them.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

struct TextureTally {
    std::size_t liveImageBytes = 0;
    bool releaseAfterUpload = false;
    std::atomic<uint64_t> nextId{1};
};

TextureTally& tally() {
    static TextureTally* const t = Runtime::get().keep(new TextureTally());
    return *t;
}

}  // namespace

void setReleaseImagesAfterUpload(bool on) {
    tally().releaseAfterUpload = on;
}
bool releaseImagesAfterUpload() {
    return tally().releaseAfterUpload;
}

Texture::Texture() {
    // Counting starts at 1, so no texture gets the id 0.
    id_ = tally().nextId++;
}

Texture::~Texture() {
    // Devices are told first, while the texture's id and slot can still be read.
    forgetTextureEverywhere(this);
    dropImage();
}

std::size_t Texture::liveImageBytes() {
    return tally().liveImageBytes;
}

void Texture::adoptImage(Image image) {
    // Takes the old pixels off the count before the new ones are added.
    dropImage();
    image_ = std::move(image);
    tally().liveImageBytes += image_.pixels.size();
}

void Texture::dropImage() {
    if (image_.empty()) return;
    tally().liveImageBytes -= image_.pixels.size();
    image_ = Image{};
}

Texture* Texture::createWithImage(Image image) {
    // The buffer must match the size exactly at four bytes a pixel: 2 by 3 needs 24.
    if (image.empty() || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return nullptr;
    auto* t = new Texture();
    t->width_ = image.width;
    t->height_ = image.height;
    t->adoptImage(std::move(image));
    t->autorelease();
    return t;
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return nullptr;
    auto* t = new Texture();
    t->width_ = pixelsWide;
    t->height_ = pixelsHigh;
    t->renderTarget_ = true;
    t->autorelease();
    return t;
}

void Texture::setImageReloader(ImageLoader loader, std::string source) {
    loader_ = loader;
    source_ = std::move(source);
}

// A failed reload leaves the image empty, so the next call tries again.
const Image* Texture::acquireImage() {
    if (!image_.empty()) return &image_;
    if (renderTarget_ || !loader_) return nullptr;
    Image loaded;
    std::string why;
    if (!loader_(source_, loaded, &why)) {
        log("Texture: cannot reload '%s': %s", source_.c_str(), why.c_str());
        return nullptr;
    }
    // A file that changed size on disk would no longer match the frames cut from it.
    if (loaded.width != width_ || loaded.height != height_) {
        log("Texture: '%s' changed on disk; not reloaded", source_.c_str());
        return nullptr;
    }
    adoptImage(std::move(loaded));
    return &image_;
}

void Texture::releaseImageIfReloadable() {
    // Does not consult the releaseAfterUpload switch; that is left to the caller.
    if (loader_ && !renderTarget_) dropImage();
}

}  // namespace engine
