/*
 * Loads pictures by path and hands out one shared texture for each path asked for. addImage tries
 * the two recent finds, then textures_, then failed_, and only after that resolves the file, takes
 * its decoded image from ImageLoader and makes a texture. prefetch feeds the same loader ahead of
 * time under the resolved path, which is also what addImage takes by.
 */
#include "engine/resource/TextureCache.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/TickNotes.h"
#include "engine/render/ImageCodec.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/ImageLoader.h"

namespace engine {
namespace {

// What the frame thread paid for a picture, for the figures of slow ticks.
void noteHowDecoded(ImageLoader::Source source, const std::string& path) {
    switch (source) {
        case ImageLoader::Source::Ready:
            break;
        case ImageLoader::Source::Queued:
            ticknotes::add("decoded (not ready)", path);
            break;
        case ImageLoader::Source::Unasked:
            ticknotes::add("decoded", path);
            break;
    }
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache* const instance =
        Runtime::get().keep(new TextureCache(), [](TextureCache& c) { c.removeAllTextures(); });
    return *instance;
}

Texture* TextureCache::foundRecently(std::string_view path) const {
    // A hit does not reorder the slots, so two names asked for in turn both stay; a third pushes
    // out whichever was remembered first.
    for (const Found& f : recent_)
        if (f.name && *f.name == path) return f.texture;
    return nullptr;
}

Texture* TextureCache::remember(StringMap<RefPtr<Texture>>::const_iterator entry) {
    // addImage comes here only after foundRecently missed, so the two slots do not end up holding
    // the same entry.
    recent_[1] = recent_[0];
    recent_[0] = {&entry->first, entry->second.get()};
    return entry->second.get();
}

Texture* TextureCache::addImage(std::string_view pathView) {
    if (Texture* texture = foundRecently(pathView)) return texture;
    if (auto it = textures_.find(pathView); it != textures_.end()) return remember(it);
    // A picture that failed once fails quietly after: a screen that asks for it every frame
    // must not flood the log.
    if (failed_.find(pathView) != failed_.end()) return nullptr;

    // The path as asked for is the key, not the resolved one: two spellings of one file make two
    // textures.
    const std::string path(pathView);
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        failed_[path] = true;
        log("TextureCache: image not found: '%s'", path.c_str());
        return nullptr;
    }
    ImageLoader::Decoded decoded = ImageLoader::getInstance().take(full);
    noteHowDecoded(decoded.source, path);
    if (decoded.image.empty()) {
        failed_[path] = true;
        log("TextureCache: cannot read image '%s': %s", path.c_str(), decoded.error.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createWithImage(std::move(decoded.image));
    if (!texture) {
        failed_[path] = true;
        log("TextureCache: cannot use image '%s'", path.c_str());
        return nullptr;
    }
    texture->setName(path);
    // The image was moved into the texture, so the reloader gets the decoder and the resolved path
    // instead of pixels.
    texture->setImageReloader(&decodeImageFile, full);
    return remember(textures_.emplace(path, texture).first);
}

void TextureCache::prefetch(const std::vector<std::string>& paths, bool onlyThese) {
    std::vector<std::string> wanted;
    for (const std::string& path : paths) {
        if (textures_.find(path) != textures_.end() || failed_.find(path) != failed_.end())
            continue;
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        if (!full.empty()) wanted.push_back(std::move(full));
    }
    ImageLoader& loader = ImageLoader::getInstance();
    // `wanted` leaves out pictures already loaded, so when all of them are, keepOnly gets an empty
    // list.
    if (onlyThese) loader.keepOnly(wanted);
    for (const std::string& full : wanted) loader.request(full);
}

Texture* TextureCache::getTextureForKey(std::string_view path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    ImageLoader::getInstance().clear();
    // Cleared along with textures_, because its raw pointers refer to that map's keys and
    // textures. Clearing failed_ gives failed paths another try.
    recent_ = {};
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
