#include "engine/resource/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// PNG and JPEG are the only kinds the game ships; SDL_image loads its codecs on first use, and
// naming them here makes a missing codec show up as a failure of the first picture, not a crash.
void initImageCodecsOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SDL_Surface* loadPicture(const std::string& fullPath) {
    initImageCodecsOnce();
    return IMG_Load(fullPath.c_str());
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static auto* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // A picture that failed once fails quietly after: a screen that asks for it every frame
    // must not flood the log.
    if (failed_.count(path)) return nullptr;

    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        failed_[path] = true;
        log("TextureCache: image not found: '%s'", path.c_str());
        return nullptr;
    }
    SDL_Surface* surface = loadPicture(full);
    if (!surface) {
        failed_[path] = true;
        log("TextureCache: cannot read image '%s': %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createWithSurface(surface);
    if (!texture) {
        failed_[path] = true;
        log("TextureCache: cannot use image '%s'", path.c_str());
        return nullptr;
    }
    texture->setName(path);
    texture->setSurfaceReloader(&loadPicture, full);
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
