#include "support/SceneTest.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace scenetest {

using engine::Color4B;

engine::Texture* makeTexture(int w, int h, Color4B fill) {
    return makeTexture(w, h, std::vector<Color4B>(std::size_t(w * h), fill));
}

engine::Texture* makeTexture(int w, int h, const std::vector<Color4B>& pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Color4B& c = pixels[std::size_t(y * w + x)];
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return engine::Texture::createWithSurface(s);
}

Color4B sampleTexture(engine::Texture* texture, engine::Vec2 uv, engine::Vec2 towards) {
    SDL_Surface* s = texture->surface();
    float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    float px = uv.x * w, py = uv.y * h;
    float tx = towards.x * w, ty = towards.y * h;
    px += (tx > px ? 0.25f : tx < px ? -0.25f : 0);
    py += (ty > py ? 0.25f : ty < py ? -0.25f : 0);
    int x = std::clamp(int(std::floor(px)), 0, texture->pixelsWide() - 1);
    int y = std::clamp(int(std::floor(py)), 0, texture->pixelsHigh() - 1);
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

void DirectorTest::SetUp() {
    engine::setLogToStderr(false);
    engine::clearRecentLogLines();
    director().reset();
}

void DirectorTest::TearDown() {
    director().reset();
}

engine::Scene* DirectorTest::runScene() {
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    return scene;
}

}  // namespace scenetest
