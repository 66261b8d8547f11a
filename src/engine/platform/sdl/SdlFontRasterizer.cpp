// Platform (SDL): text drawn with SDL_ttf; fonts found through fontconfig.
#include "engine/render/FontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

struct FontFace {
    std::string file;
    int index = 0;
    bool operator<(const FontFace& o) const {
        return std::tie(file, index) < std::tie(o.file, o.index);
    }
};

// Process-wide state: fonts stay open for the life of the process, like every cache here.
struct FontState {
    bool ttfReady = false;
    // Set at the first attempt whatever its result, so a library that fails to start is neither
    // started nor logged again.
    bool ttfTried = false;
    bool fcReady = false;
    bool fcTried = false;
    std::string shipped = "fonts/wqy-microhei.ttc";
    // Keyed by file, face index and point size, because SDL_ttf opens a font at one size: a face
    // used at 24 and at 32 has two entries.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::set<std::tuple<std::string, int, int>> unopenable;
    // Which face draws a set of characters for a font name, so fontconfig is asked once.
    std::map<std::pair<std::string, std::u32string>, FontFace> resolved;
    bool loggedNoFont = false;
};

// The static pointer makes the state on first use. Its maps have no lock here, so calls that draw
// or measure text must not run at the same time.
FontState& state() {
    static FontState* const s = Runtime::get().keep(new FontState());
    return *s;
}

bool ttfReady() {
    FontState& st = state();
    if (!st.ttfTried) {
        st.ttfTried = true;
        st.ttfReady = TTF_Init() == 0;
        if (!st.ttfReady) log("FontCache: cannot start SDL_ttf: %s", TTF_GetError());
    }
    return st.ttfReady;
}

bool fontconfigReady() {
    FontState& st = state();
    if (!st.fcTried) {
        st.fcTried = true;
        st.fcReady = FcInit() == FcTrue;
        if (!st.fcReady) log("FontCache: fontconfig is not available");
    }
    return st.fcReady;
}

// The distinct characters that need a glyph (line breaks do not), sorted.
std::u32string charactersOf(const std::string& utf8) {
    // The set drops repeats and sorts, which makes the result a good cache key: "abba" and "ba"
    // both give "ab".
    std::set<char32_t> set;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length. For the bytes E2 82 AC, E2 >> 4 is 14, so n is 3; the
        // mask 0x7F >> 3 = 0x0F leaves 2, and the next two bytes add six bits each, giving 0x20AC.
        // A byte that starts no sequence counts as one character of its own value.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        // Text cut in the middle of a character ends this loop early instead of reading past the
        // string.
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (cp != '\n' && cp != '\r') set.insert(cp);
    }
    return std::u32string(set.begin(), set.end());
}

int pointSize(float fontSize) {
    // A size beyond a screen's height is a mistake; it must not become a gigabyte surface.
    float s = std::isfinite(fontSize) ? std::round(fontSize) : 0;
    // 23.5 becomes 24 and 2000 becomes 512; a zero, negative, infinite or NaN size becomes 1.
    return int(std::clamp(s, 1.0f, 512.0f));
}

// Looks among the open fonts, then among the failures, and goes to the file only for a key in
// neither. The font stays in the state's map, so callers must not close it.
TTF_Font* openFont(const FontFace& face, int size) {
    FontState& st = state();
    auto key = std::make_tuple(face.file, face.index, size);
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    if (st.unopenable.count(key)) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (!f) {
        st.unopenable.insert(key);
        log("FontCache: cannot open font '%s': %s", face.file.c_str(), TTF_GetError());
        return nullptr;
    }
    st.open[key] = f;
    return f;
}

bool covers(TTF_Font* font, const std::u32string& chars) {
    for (char32_t cp : chars)
        if (!TTF_GlyphIsProvided32(font, Uint32(cp))) return false;
    return true;
}

// Asks fontconfig for the faces nearest to the name, best first; the first that has every
// character wins, else the nearest that has some.
bool fontconfigFace(const std::string& fontName, const std::u32string& chars, FontFace& out) {
    if (!fontconfigReady()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!fontName.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fontName.c_str()));
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t cp : chars) FcCharSetAddChar(wanted, FcChar32(cp));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // fontconfig expects both substitutions, the configured rules first and the defaults second,
    // before a pattern is sorted.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the whole list. Trimming would drop a face whose characters the earlier ones
    // already cover between them, even when it alone has every one wanted.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    bool found = false;
    FontFace nearest;
    bool haveNearest = false;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        int index = 0;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        // The path belongs to the font set, so it is copied here before the set is destroyed.
        FontFace face{reinterpret_cast<const char*>(file), index};
        FcCharSet* has = nullptr;
        bool all = FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                   FcCharSetSubtractCount(wanted, has) == 0;
        if (all) {
            out = face;
            found = true;
        } else if (!haveNearest) {
            // Kept as the fallback: the first entry that names a file, whichever characters it
            // has.
            nearest = face;
            haveNearest = true;
        }
    }
    if (set) FcFontSetDestroy(set);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (!found && haveNearest) out = nearest;
    return found || haveNearest;
}

// The face for a text: the shipped font when it has every character, else fontconfig's choice.
bool faceFor(const std::string& utf8, const std::string& fontName, int size, FontFace& out) {
    FontState& st = state();
    std::u32string chars = charactersOf(utf8);
    auto key = std::make_pair(fontName, chars);
    // The key has no size, so a hit may come from another size and the face may not be open at
    // this one; callers go on to openFont() and check its result.
    if (auto it = st.resolved.find(key); it != st.resolved.end()) {
        out = it->second;
        return true;
    }
    std::string shipped = FileUtils::getInstance().fullPathForFilename(st.shipped);
    FontFace face{shipped, 0};
    TTF_Font* font = shipped.empty() ? nullptr : openFont(face, size);
    bool ok = font && covers(font, chars);
    if (!ok) {
        FontFace fc;
        if (fontconfigFace(fontName, chars, fc) && openFont(fc, size)) {
            face = fc;
            ok = true;
        } else {
            ok = font != nullptr;  // the shipped font with gaps beats no text at all
        }
    }
    if (!ok) return false;
    // Only a success is remembered; a text that found no face is looked up again next time.
    st.resolved[key] = face;
    out = face;
    return true;
}

// Empty lines are kept, since a line's place in the list decides how far down it is drawn:
// "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

void setShippedFontFile(const std::string& assetPath) {
    FontState& st = state();
    st.shipped = assetPath;
    // The remembered faces were chosen with the previous shipped font in mind. Open fonts can
    // stay, being keyed by their path.
    st.resolved.clear();
}

std::string fontFileFor(const std::string& utf8, const std::string& fontName) {
    FontFace face;
    if (!ttfReady() || !faceFor(utf8, fontName, 24, face)) return "";
    return face.file;
}

int fontLineHeight(const std::string& utf8, const std::string& fontName, float fontSize) {
    FontFace face;
    int size = pointSize(fontSize);
    if (!ttfReady() || !faceFor(utf8, fontName, size, face)) return 0;
    TTF_Font* font = openFont(face, size);
    return font ? TTF_FontLineSkip(font) : 0;
}

Image rasterizeText(const std::string& utf8In, const std::string& fontName, float fontSize,
                    TextAlign align) {
    std::string utf8 = utf8Truncate(utf8In, utf8In.size());
    std::vector<std::string> lines = splitLines(utf8);
    bool anything = std::any_of(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
    if (!anything) return Image{};

    FontState& st = state();
    int size = pointSize(fontSize);
    FontFace face;
    TTF_Font* font = nullptr;
    if (ttfReady() && faceFor(utf8, fontName, size, face)) font = openFont(face, size);
    if (!font) {
        if (!st.loggedNoFont)
            log("FontCache: no font can draw text (asked for '%s')", fontName.c_str());
        st.loggedNoFont = true;
        return Image{};
    }

    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (s) width = std::max(width, s->w);
        // A null holds the place of an empty or failed line, so the index still tells which row a
        // surface belongs to.
        rendered.push_back(s);
    }
    int skip = TTF_FontLineSkip(font);
    // Line tops are one skip apart and the last line needs its full height: three lines with a
    // skip of 30 and a height of 28 take 2 * 30 + 28 = 88.
    int height = int(lines.size() - 1) * skip + TTF_FontHeight(font);
    SDL_Surface* canvas =
        width > 0 && height > 0
            ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
            : nullptr;
    if (canvas) {
        // Empty pixels are white with zero alpha rather than black, so glyph edges do not darken
        // when the picture is scaled with filtering.
        SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = align == TextAlign::Left    ? 0
                    : align == TextAlign::Right ? width - s->w
                                                : (width - s->w) / 2;
            SDL_Rect dst{x, int(i) * skip, s->w, s->h};
            // Lines never overlap, so their pixels are copied as they are, alpha included.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, canvas, &dst);
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    if (!canvas) {
        log("FontCache: cannot draw text: %s", width > 0 ? SDL_GetError() : TTF_GetError());
        return Image{};
    }
    Image image = imageFromSurface(canvas);
    SDL_FreeSurface(canvas);
    return image;
}

}  // namespace engine
