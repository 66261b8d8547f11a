/*
 * Measures pictures through the texture cache, so asking for a size also loads the picture; when
 * that fails, the caller's fallback is returned. The width form passes a square fallback.
 */
#include "screens/PictureSize.h"

#include <set>

#include "engine/app/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/resource/TextureCache.h"
#include "frame/DLog.h"

engine::Size pictureSize(const std::string& path, engine::Size fallback) {
    if (engine::Texture* texture = engine::TextureCache::getInstance().addImage(path))
        return texture->getContentSize();
    // The scroller measures on every stroke: one line per picture is enough.
    static auto* const reported = engine::Runtime::get().keep(
        new std::set<std::string>(), [](std::set<std::string>& s) { s.clear(); });
    // The second member is true only when the path was not yet in the set.
    if (reported->insert(path).second)
        DLog::d("picture missing, measured by a stand-in size: ", path);
    return fallback;
}

float pictureWidth(const std::string& path, float fallback) {
    return pictureSize(path, engine::Size(fallback, fallback)).width;
}
