#include "engine/platform/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A render target holds colours already multiplied by their alpha (blending into a clear target
// does that), so it is drawn with the matching blend, where the renderer can.
SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool makeCurrent) : renderer_(renderer) {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = ShowAllFit::compute(float(w), float(h), kDesignWidth, kDesignHeight);
    if (renderer_) {
        SDL_RendererInfo info;
        snapToPixels_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        white_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const Uint32 opaqueWhite = 0xFFFFFFFF;
        if (white_) SDL_UpdateTexture(white_, nullptr, &opaqueWhite, 4);
        premultipliedSupported_ =
            white_ && SDL_SetTextureBlendMode(white_, premultipliedBlend()) == 0;
    }
    registerRenderDevice(this);
    if (makeCurrent) setCurrentRenderDevice(this);
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [key, up] : uploads_)
        if (up.texture) SDL_DestroyTexture(up.texture);
    if (white_) SDL_DestroyTexture(white_);
    unregisterRenderDevice(this);
}

std::size_t SdlRenderDevice::uploadBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, up] : uploads_) bytes += std::size_t(up.w) * std::size_t(up.h) * 4;
    return bytes;
}

void SdlRenderDevice::forgetTexture(Texture* texture) {
    auto it = uploads_.find(texture);
    if (it == uploads_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

SDL_Texture* SdlRenderDevice::uploadFor(Texture* texture) {
    auto it = uploads_.find(texture);
    // A texture that went while another device was current may have left its upload here; its
    // address may even have been reused since. The id tells them apart.
    if (it != uploads_.end() && it->second.id != texture->uniqueId()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        uploads_.erase(it);
        it = uploads_.end();
    }
    if (it != uploads_.end()) return it->second.texture;

    Upload up;
    up.id = texture->uniqueId();
    up.w = texture->pixelsWide();
    up.h = texture->pixelsHigh();
    if (texture->isRenderTarget()) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, up.w, up.h);
    } else if (const Image* image = texture->acquireImage()) {
        if (SDL_Surface* s = surfaceOver(*image)) {
            up.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
        }
    }
    if (up.texture) {
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        if (!texture->isRenderTarget() && releaseImagesAfterUpload())
            texture->releaseImageIfReloadable();
    } else {
        log("SdlRenderDevice: cannot upload texture '%s' (%dx%d): %s", texture->name().c_str(),
            up.w, up.h, SDL_GetError());
    }
    uploads_[texture] = up;
    return up.texture;
}

void SdlRenderDevice::bindOutput() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    // Nothing drawn outside the design area: the borders stay black.
    SDL_Rect clip{int(std::lround(fit_.offsetX)), int(std::lround(fit_.offsetY)),
                  int(std::lround(kDesignWidth * fit_.scale)),
                  int(std::lround(kDesignHeight * fit_.scale))};
    SDL_RenderSetClipRect(renderer_, &clip);
    mapping_ = {fit_.scale, fit_.scale, fit_.offsetX, fit_.offsetY};
    mappedValid_ = false;
}

bool SdlRenderDevice::bindTarget(Texture* target) {
    SDL_Texture* t = uploadFor(target);
    if (!t || SDL_SetRenderTarget(renderer_, t) != 0) return false;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The design space covers the whole target, whatever its size in pixels.
    mapping_ = {float(target->pixelsWide()) / kDesignWidth,
                float(target->pixelsHigh()) / kDesignHeight, 0, 0};
    mappedValid_ = false;
    return true;
}

// Without a premultiplied blend (the software renderer) the target's colours are divided by
// their alpha once it is drawn, so its soft edges look as they do through a window's renderer.
void SdlRenderDevice::unpremultiplyTarget(Texture* target) {
    SDL_Texture* t = uploadFor(target);
    int w = target->pixelsWide(), h = target->pixelsHigh();
    std::vector<Uint32> px(std::size_t(w) * std::size_t(h));
    if (!t || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4))
        return;
    for (Uint32& p : px) {
        Uint32 a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
}

void SdlRenderDevice::drawTriangles(const DrawList& list, std::size_t firstIndex, std::size_t count,
                                    Texture* texture, uint8_t blend) {
    // A command never reaches past the list's indices; SDL would read beyond them.
    const std::size_t total = list.indices().size();
    count = firstIndex < total ? std::min(count, total - firstIndex) : 0;
    if (count < 3) return;
    SDL_Texture* sdlTexture = white_;
    if (texture) {
        // A target is never sampled while it is being drawn into.
        for (Texture* t : targets_)
            if (t == texture) return;
        sdlTexture = uploadFor(texture);
        if (!sdlTexture) return;
    }
    if (!mappedValid_) {
        const auto& verts = list.vertices();
        mapped_.resize(verts.size());
        for (std::size_t i = 0; i < verts.size(); ++i) {
            const Vertex& v = verts[i];
            SDL_Vertex& m = mapped_[i];
            m.position.x = mapping_.ox + v.pos.x * mapping_.sx;
            m.position.y = mapping_.oy + (kDesignHeight - v.pos.y) * mapping_.sy;
            if (snapToPixels_) {
                m.position.x = std::round(m.position.x);
                m.position.y = std::round(m.position.y);
            }
            m.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            m.tex_coord.x = v.uv.x;
            m.tex_coord.y = v.uv.y;
        }
        mappedValid_ = true;
    }
    SDL_BlendMode mode = sdlBlend(BlendMode(blend));
    if (texture && texture->isRenderTarget() && mode == SDL_BLENDMODE_BLEND &&
        premultipliedSupported_) {
        SDL_SetTextureBlendMode(sdlTexture, premultipliedBlend());
    } else if (sdlTexture) {
        SDL_SetTextureBlendMode(sdlTexture, mode);
    }
    // The uvs of plain colour are whatever the node left; on a 1x1 texture they do not matter.
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    static_assert(sizeof(int) == sizeof(uint32_t));
    count -= count % 3;
    // Indices are far below 2^31, so reading them as int is exact.
    SDL_RenderGeometry(renderer_, sdlTexture, mapped_.data(), int(mapped_.size()),
                       reinterpret_cast<const int*>(list.indices().data() + firstIndex),
                       int(count));
}

void SdlRenderDevice::draw(const DrawList& list) {
    if (!renderer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = ShowAllFit::compute(float(w), float(h), kDesignWidth, kDesignHeight);
    targets_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    bindOutput();

    // Commands inside a target that could not be bound are skipped up to its end.
    int skippingDepth = 0;
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::BeginTarget:
                if (skippingDepth > 0 || !cmd.texture || !cmd.texture->isRenderTarget() ||
                    !bindTarget(cmd.texture)) {
                    ++skippingDepth;
                    break;
                }
                targets_.push_back(cmd.texture);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                SDL_RenderClear(renderer_);
                cmd.texture->touch();
                break;
            case DrawCommand::Kind::EndTarget:
                if (skippingDepth > 0) {
                    --skippingDepth;
                    break;
                }
                if (targets_.empty()) break;
                if (!premultipliedSupported_) unpremultiplyTarget(targets_.back());
                targets_.pop_back();
                if (targets_.empty() || !bindTarget(targets_.back())) bindOutput();
                break;
            case DrawCommand::Kind::Triangles:
                if (skippingDepth == 0)
                    drawTriangles(list, cmd.firstIndex, cmd.indexCount, cmd.texture,
                                  uint8_t(cmd.blend));
                break;
        }
    }
    if (!targets_.empty()) {  // a list that left a target open still ends on the output
        targets_.clear();
        bindOutput();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderDevice::render(const DrawList& list) {
    draw(list);
    if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
