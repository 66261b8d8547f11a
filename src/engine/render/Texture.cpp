#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

std::size_t gLiveImageBytes = 0;
bool gReleaseAfterUpload = false;

}  // namespace

void setReleaseImagesAfterUpload(bool on) {
    gReleaseAfterUpload = on;
}
bool releaseImagesAfterUpload() {
    return gReleaseAfterUpload;
}

Texture::Texture() {
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

Texture::~Texture() {
    forgetTextureEverywhere(this);
    dropImage();
}

std::size_t Texture::liveImageBytes() {
    return gLiveImageBytes;
}

void Texture::adoptImage(Image image) {
    dropImage();
    image_ = std::move(image);
    gLiveImageBytes += image_.pixels.size();
}

void Texture::dropImage() {
    if (image_.empty()) return;
    gLiveImageBytes -= image_.pixels.size();
    image_ = Image{};
}

Texture* Texture::createWithImage(Image image) {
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
    if (loader_ && !renderTarget_) dropImage();
}

}  // namespace engine
