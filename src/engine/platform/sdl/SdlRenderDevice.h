// Platform (SDL): draws draw lists through an SDL renderer, the GPU one of a window or the
// software one of a surface (headless screenshots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // The renderer stays the caller's and must outlive the device. The device maps design units
    // itself: do not give the renderer a logical size or a scale. It registers with the
    // render-device list and, when asked, becomes the current device.
    explicit SdlRenderDevice(SDL_Renderer* renderer, bool makeCurrent = true);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    // draw(), then shows the frame.
    void render(const DrawList& list) override;
    // Clears the whole output to black, then draws the list inside the show-all fit of the
    // renderer's current output size; render targets in the list are drawn into as they come.
    void draw(const DrawList& list);
    void forgetTexture(Texture* texture) override;
    // The fit of the last frame drawn (of the output size at creation before the first).
    ShowAllFit fit() const override { return fit_; }

    SDL_Renderer* renderer() const { return renderer_; }
    // What the device holds of its own: uploads and their bytes (4 per pixel), for the figures.
    std::size_t uploadCount() const { return uploads_.size(); }
    std::size_t uploadBytes() const;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;  // null: the upload failed, do not try again
        uint64_t id = 0;
        int w = 0, h = 0;
    };
    // How design units land on the pixels of the output or of a render target.
    struct Mapping {
        float sx = 1, sy = 1, ox = 0, oy = 0;
    };

    SDL_Texture* uploadFor(Texture* texture);
    void bindOutput();
    bool bindTarget(Texture* target);
    void unpremultiplyTarget(Texture* target);
    void drawTriangles(const DrawList& list, std::size_t firstIndex, std::size_t count,
                       Texture* texture, uint8_t blend);

    SDL_Renderer* renderer_;
    ShowAllFit fit_;
    std::unordered_map<const Texture*, Upload> uploads_;
    std::vector<Texture*> targets_;
    Mapping mapping_;
    std::vector<SDL_Vertex> mapped_;
    bool mappedValid_ = false;
    bool premultipliedSupported_ = true;
    // The software renderer leaves one-pixel gaps between triangles that share an edge at a
    // fraction of a pixel (the rippling grid showed them); on whole pixels it does not.
    bool snapToPixels_ = false;
    // Plain colour is drawn as white texture tinted: the software renderer ignores the blend
    // mode of untextured triangles, and the two paths then blend alike.
    SDL_Texture* white_ = nullptr;
};

}  // namespace engine
