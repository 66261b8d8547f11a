// Resource: pictures loaded once by path and shared.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a PNG or JPEG asset, loaded on first use. A missing or unreadable file
    // answers null and logs one line naming it (once per path).
    Texture* addImage(const std::string& path);
    Texture* getTextureForKey(const std::string& path) const;
    void removeAllTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
};

}  // namespace engine
