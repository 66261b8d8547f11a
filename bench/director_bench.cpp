// The headless director's tick rate with 2,000 sprites under actions, with and without building
// the draw list that a frame would submit.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/TestImage.h"

using namespace engine;

namespace {

RefPtr<Texture> makeTexture() {
    return RefPtr<Texture>(
        Texture::createWithImage(testimage::filled(32, 32, Color4B{255, 200, 100, 255})));
}

// 2,000 sprites, each turning for ever and sliding back and forth, as a full box of candies
// with their flights and notices would at worst.
void buildScene(int sprites, Texture* texture) {
    Director& d = Director::getInstance();
    d.reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(Vec2(float(i % 40) * 18, float(i / 40) * 25));
        s->runAction(RepeatForever::create(RotateBy::create(1.0f + float(i % 7) * 0.1f, 360)));
        s->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.1f),
                             MoveBy::create(0.5f, Vec2(-10, 0)), CallFunc::create([] {}))));
        scene->addChild(s, i % 3);
    }
    d.runWithScene(scene);
    d.tick();
}

void BM_DirectorTick(benchmark::State& state) {
    setLogToStderr(false);
    RefPtr<Texture> texture = makeTexture();
    const bool drawing = state.range(1) != 0;
    buildScene(int(state.range(0)), texture.get());
    DrawList list;
    Director& d = Director::getInstance();
    for (auto _ : state) {
        d.tick();
        if (drawing) {
            d.drawScene(list);
            benchmark::DoNotOptimize(list.vertices().data());
        }
    }
    state.counters["ticks_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (drawing) state.counters["triangles"] = double(list.triangleCount());
    d.reset();
}

}  // namespace

BENCHMARK(BM_DirectorTick)
    ->ArgNames({"sprites", "draw"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
