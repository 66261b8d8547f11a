// Render: the interface a host's drawing hardware implements. The SDL device (platform/sdl) draws
// a draw list through an SDL renderer, the GPU one of a window or the software one of a surface.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class DrawList;
class Texture;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Clears to the border colour, draws the list inside the show-all fit, and shows the result.
    virtual void render(const DrawList& list) = 0;
    // The device must drop its upload of a texture before the texture goes.
    virtual void forgetTexture(Texture* texture) = 0;
    virtual ShowAllFit fit() const = 0;
};

// The device that draws the frames (one at a time; null when none is drawing).
RenderDevice* currentRenderDevice();
void setCurrentRenderDevice(RenderDevice* device);

// Every device alive, current or not (a screenshot device beside the window's), so that a texture
// that goes tells each of them. Devices register for their lifetime.
void registerRenderDevice(RenderDevice* device);
void unregisterRenderDevice(RenderDevice* device);
// Tells every registered device to drop its upload of the texture.
void forgetTextureEverywhere(Texture* texture);

}  // namespace engine
