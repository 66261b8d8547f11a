/*
 * Supplies textures made in memory, a way to read the pixel a quad's corner shows, and the reset
 * that keeps director tests apart.
 */
#include "support/SceneTest.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "support/TestImage.h"

namespace scenetest {

using engine::Color4B;

engine::Texture* makeTexture(int w, int h, Color4B fill) {
    return makeTexture(w, h, std::vector<Color4B>(std::size_t(w * h), fill));
}

engine::Texture* makeTexture(int w, int h, const std::vector<Color4B>& pixels) {
    return engine::Texture::createWithImage(testimage::fromPixels(w, h, pixels));
}

Color4B sampleTexture(engine::Texture* texture, engine::Vec2 uv, engine::Vec2 towards) {
    float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    float px = uv.x * w, py = uv.y * h;
    float tx = towards.x * w, ty = towards.y * h;
    // A corner lies on the border between pixels, and the direction decides which one it reads. In
    // a texture 4 wide, uv 1 gives px 4; a `towards` to its left makes that 3.75, which floors to
    // 3.
    px += (tx > px ? 0.25f : tx < px ? -0.25f : 0);
    py += (ty > py ? 0.25f : ty < py ? -0.25f : 0);
    // Catches the outer edge when `towards` has the same coordinate and so gives no nudge.
    int x = std::clamp(int(std::floor(px)), 0, texture->pixelsWide() - 1);
    int y = std::clamp(int(std::floor(py)), 0, texture->pixelsHigh() - 1);
    return testimage::pixelAt(texture->image(), x, y);
}

void DirectorTest::SetUp() {
    engine::setLogToStderr(false);
    engine::Runtime::get().resetForTest();
}

void DirectorTest::TearDown() {
    director().reset();
}

engine::Scene* DirectorTest::runScene() {
    engine::Scene* scene = engine::Scene::create();
    // No tick follows; a test that needs a frame to pass must tick itself.
    director().runWithScene(scene);
    return scene;
}

}  // namespace scenetest
