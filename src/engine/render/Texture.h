// Render: a picture in memory, drawn by whatever render device the host uses.
//
// A texture keeps its pixels (straight-alpha RGBA) so that any device, the GPU window or the
// software screenshot, can upload it when it first draws it. A render target has no pixels: the
// device draws into it (the skill bar's rippling grid).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    // Takes over the pixels. An empty image answers null.
    static Texture* createWithImage(Image image);
    static Texture* createRenderTarget(int pixelsWide, int pixelsHigh);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Design units: one texture pixel is one design unit.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool isRenderTarget() const { return renderTarget_; }
    // The pixels, or null for a render target and for a picture whose pixels were let go after
    // every device uploaded it (see setImageReloader): empty then.
    const Image& image() const { return image_; }
    // The pixels for an upload: reloads them first if they were let go. Null if they cannot be had.
    const Image* acquireImage();
    // Lets the pixels go once a device has its own copy, when they can be made again from the
    // source (a picture file). Text and render targets have no source and keep theirs.
    void releaseImageIfReloadable();
    // The shape of decodeImageFile, the loader every picture file uses.
    using ImageLoader = bool (*)(const std::string& source, Image& out, std::string* error);
    // Gives the texture a way to make its pixels again from `source`.
    void setImageReloader(ImageLoader loader, std::string source);
    bool isReloadable() const { return loader_ != nullptr; }
    // Never reused, unlike the address: a device keys its uploads on it.
    uint64_t uniqueId() const { return id_; }
    // Bytes held by the pixels of every texture alive (for the memory figures).
    static std::size_t liveImageBytes();
    // Where the texture came from, for log lines.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Each render device keeps its own upload of the texture; it files it here under its id so
    // that a texture freed before the device lets go of the upload is noticed (see RenderDevice).
    struct DeviceSlot {
        const void* device = nullptr;
        void* handle = nullptr;
    };
    DeviceSlot& deviceSlot() { return slot_; }
    // A device that draws into a render target bumps this, so a later read knows it changed.
    uint64_t generation() const { return generation_; }
    void touch() { ++generation_; }

protected:
    Texture();
    ~Texture() override;

private:
    Image image_;
    int width_ = 0, height_ = 0;
    bool renderTarget_ = false;
    std::string name_;
    DeviceSlot slot_;
    uint64_t generation_ = 0;
    uint64_t id_ = 0;
    ImageLoader loader_ = nullptr;
    std::string source_;

    void adoptImage(Image image);
    void dropImage();
};

// Whether pictures let their pixels go after upload (the desktop host turns it on; the headless
// runner keeps them, since each screenshot uploads afresh).
void setReleaseImagesAfterUpload(bool on);
bool releaseImagesAfterUpload();

}  // namespace engine
