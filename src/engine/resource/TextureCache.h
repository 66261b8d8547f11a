// Resource: pictures loaded once by path and shared.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a PNG or JPEG asset, loaded on first use. A missing or unreadable file
    // answers null and logs one line naming it (once per path).
    Texture* addImage(std::string_view path);
    Texture* getTextureForKey(std::string_view path) const;
    void removeAllTextures();

private:
    // Looked up by view, so a name written in the code (a score label's digit strip, made at
    // every pop) is not first copied into a string of its own.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    // The last two pictures found. A pop asks in turn for a burst's picture and the score
    // digits' strip, thirty times over, and comparing a name is cheaper than hashing it. They
    // point into textures_, whose entries stay where they are until removeAllTextures, which
    // forgets them too.
    struct Found {
        const std::string* name = nullptr;
        Texture* texture = nullptr;
    };
    Texture* foundRecently(std::string_view path) const;
    Texture* remember(ByName<RefPtr<Texture>>::const_iterator entry);

    ByName<RefPtr<Texture>> textures_;
    ByName<bool> failed_;
    std::array<Found, 2> recent_;
};

}  // namespace engine
