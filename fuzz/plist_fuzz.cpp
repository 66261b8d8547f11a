// Arbitrary bytes as a property list: parsed from memory, then read as a sprite sheet and as a
// particle system from a file in a temporary asset root, the way the game loads them. A sheet's
// frames are turned into quads and a particle system runs a second of ticks and draws, so values
// that parse but make no sense (negative sizes, huge counts, NaN-like text) meet the code that
// uses them, under the sanitizers.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTemp.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Plist.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// The asset root holds one real 64x32 picture the sheet and the emitter may name ("t.png").
const fs::path& assetRoot() {
    static const fs::path root = [] {
        const fs::path tmp = fuzztemp::folder("candybox-plist-fuzz");
        fs::path dir = tmp / "fz";
        fs::create_directories(dir);
        engine::Image image;
        image.width = 64;
        image.height = 32;
        for (int i = 0; i < 64 * 32; ++i)
            image.pixels.insert(image.pixels.end(), {200, 40, 90, 255});
        if (!engine::encodePngFile(image, (dir / "t.png").string())) std::abort();
        engine::FileUtils::getInstance().setAssetRoot(tmp.string());
        return tmp;
    }();
    return root;
}

void writeAsset(const char* name, const uint8_t* data, std::size_t size) {
    std::ofstream out(assetRoot() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void walk(const engine::PlistValue& v, int depth) {
    if (depth > engine::kPlistMaxDepth + 1) std::abort();  // the reader promised a bound
    (void)v.asNumber();
    (void)v.asInteger();
    (void)v.asBool();
    for (const engine::PlistEntry& e : v.dict) walk(e.value, depth + 1);
    for (const engine::PlistValue& a : v.array) walk(a, depth + 1);
}

void readAsSheet(const engine::PlistValue& parsed) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.removeAll();
    // Once with the texture the plist names, once with a texture given by the caller.
    cache.addSpriteFramesWithFile("fz/in.plist", "");
    cache.removeAll();
    cache.addSpriteFramesWithFile("fz/in.plist", "fz/t.png");
    const engine::PlistValue* frames = parsed.find("frames");
    if (!frames) return;
    for (const engine::PlistEntry& e : frames->dict) {
        engine::SpriteFrame* f = cache.getSpriteFrameByName(e.key);
        if (!f) continue;
        engine::Vec2 uv[4];
        f->quadUVs(uv);
        (void)f->quadRect();
        // Every frame kept must lie inside its texture.
        for (const engine::Vec2& p : uv)
            if (!(p.x >= -1e-4f && p.x <= 1.0001f && p.y >= -1e-4f && p.y <= 1.0001f)) std::abort();
    }
    cache.removeAll();
}

void readAsParticles() {
    engine::RefPtr<engine::ParticleSystem> ps(engine::ParticleSystem::create("fz/in.plist"));
    if (!ps) return;
    engine::DrawList list;
    for (int tick = 0; tick < 60; ++tick) {
        ps->update(1.0f / 60);
        if (tick % 20 == 19) {
            list.clear();
            ps->visit(list, engine::Affine::identity(), 255);
        }
        if (ps->getParticleCount() > ps->getTotalParticles()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::setLogToStderr(false);
        (void)assetRoot();
        return true;
    }();
    (void)ready;

    engine::PlistValue parsed;
    std::string error;
    bool ok = engine::parsePlist(reinterpret_cast<const char*>(data), size, parsed, &error);
    if (ok)
        walk(parsed, 0);
    else if (parsed.type != engine::PlistValue::Type::None || !parsed.dict.empty())
        std::abort();

    writeAsset("fz/in.plist", data, size);
    readAsSheet(parsed);
    readAsParticles();

    engine::TextureCache::getInstance().removeAllTextures();
    engine::clearRecentLogLines();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
