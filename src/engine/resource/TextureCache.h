// Resource: pictures loaded once by path and shared.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StringMap.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a PNG or JPEG asset, loaded on first use. A missing or unreadable file
    // answers null and logs one line naming it (once per path).
    Texture* addImage(std::string_view path);
    // Has these pictures decoded ahead, off the frame thread where there are threads
    // (ImageLoader), unless they are loaded already or failed before; with onlyThese, lets go of
    // pictures decoded ahead earlier that are not among them. A missing file is reported when it
    // is asked for, as ever.
    void prefetch(const std::vector<std::string>& paths, bool onlyThese);
    Texture* getTextureForKey(std::string_view path) const;
    void removeAllTextures();

private:
    // The last two pictures found. A pop asks in turn for a burst's picture and the score
    // digits' strip, thirty times over, and comparing a name is cheaper than hashing it. They
    // point into textures_, whose entries stay where they are until removeAllTextures, which
    // forgets them too.
    struct Found {
        const std::string* name = nullptr;
        Texture* texture = nullptr;
    };
    Texture* foundRecently(std::string_view path) const;
    Texture* remember(StringMap<RefPtr<Texture>>::const_iterator entry);

    // By view: a score label's digit strip is asked for by a name written in the code at every
    // pop.
    StringMap<RefPtr<Texture>> textures_;
    StringMap<bool> failed_;
    std::array<Found, 2> recent_;
};

}  // namespace engine
