// Physics and particle cost per tick: the wrapper against bare Box2D stepping the same bodies,
// and 30 game bursts against a plain array loop doing the same arithmetic. Each case reports the
// median, p99 and max of its per-tick CPU times in microseconds.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "engine/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/physics/Box2dUnits.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/Candy.h"
#include "gameplay/GameEffects.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kSettleSteps = 900;
constexpr int kMeasuredSteps = 600;

// Where the 90 pieces of a full box come from: the first fill, then drops at the top, three at a
// point every 20 steps. Both worlds get exactly the same.
struct Spawn {
    int step;
    Vec2 at;
};
std::vector<Spawn> fullBoxSpawns() {
    std::vector<Spawn> out;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            out.push_back({0, {90.0f + 110 * i + (i + j) % 6, 900.0f - 90 * j}});
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> xs(10, 710);
    for (int k = 0; k < 18; ++k) {
        Vec2 at{float(xs(rng)), 1090};
        for (int n = 0; n < 3; ++n) out.push_back({20 * (k + 1), at});
    }
    return out;
}

void report(benchmark::State& state, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

// CPU time of this thread, so that other work on a busy machine does not count.
double cpuMicros() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

template <class F>
double timed(F&& f) {
    const double t0 = cpuMicros();
    f();
    return cpuMicros() - t0;
}

// Through the wrapper, as the game has it: a scene with physics, pieces on nodes, the walls on a
// node, and the game's contact listener (handlers that do nothing) at fixed priority 1.
void BM_WrapperFullBox(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        RefPtr<Scene> scene = Scene::createWithPhysics();
        Director::getInstance().runWithScene(scene.get());
        PhysicsWorld* world = scene->getPhysicsWorld();
        world->setGravity({0, -898});
        Node* walls = Node::create();
        walls->setPosition({360, 650});
        walls->setPhysicsBody(
            PhysicsBody::createEdgeBox(Size(720, 976), PHYSICSBODY_MATERIAL_DEFAULT, 1));
        scene->addChild(walls, 10000);
        RefPtr<EventListenerPhysicsContact> listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [](PhysicsContact&) { return true; };
        listener->onContactPreSolve = [](PhysicsContact&) { return true; };
        listener->onContactPostSolve = [](PhysicsContact&) {};
        listener->onContactSeparate = [](PhysicsContact&) {};
        Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(
            listener.get(), 1);

        std::vector<Spawn> spawns = fullBoxSpawns();
        std::size_t next = 0;
        for (int step = 0; step < kSettleSteps + kMeasuredSteps; ++step) {
            for (; next < spawns.size() && spawns[next].step == step; ++next) {
                PhysicsBody* b = Candy::createBody();
                Node* n = Node::create();
                n->setPosition(spawns[next].at);
                n->setPhysicsBody(b);
                scene->addChild(n);
            }
            double us = timed([&] { world->step(kDt); });
            if (step >= kSettleSteps) samples.push_back(us);
        }
        state.counters["bodies"] = double(world->getBodyCount());
        Director::getInstance().getEventDispatcher()->removeEventListener(listener.get());
        Director::getInstance().reset();
        AutoreleasePool::instance().drain();
    }
    report(state, samples);
}
BENCHMARK(BM_WrapperFullBox)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same bodies, same scale and iterations, in Box2D alone (its own material mixing, no
// listener, no nodes).
void BM_BareBox2dFullBox(benchmark::State& state) {
    using namespace b2units;
    std::vector<double> samples;
    for (auto _ : state) {
        b2World world(toMetres(Vec2{0, -898}));
        b2BodyDef wd;
        wd.position = toMetres(Vec2{360, 650});
        b2Body* walls = world.CreateBody(&wd);
        const float t = 200, hw = 360, hh = 488;
        const Vec2 centres[4] = {
            {0, -hh - t / 2}, {0, hh + t / 2}, {-hw - t / 2, 0}, {hw + t / 2, 0}};
        const Vec2 halves[4] = {{hw + t, t / 2}, {hw + t, t / 2}, {t / 2, hh}, {t / 2, hh}};
        for (int i = 0; i < 4; ++i) {
            b2PolygonShape box;
            box.SetAsBox(toMetres(halves[i].x) - b2_polygonRadius,
                         toMetres(halves[i].y) - b2_polygonRadius, toMetres(centres[i]), 0);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.5f;
            fd.restitution = 0.5f;
            walls->CreateFixture(&fd);
        }
        std::vector<Spawn> spawns = fullBoxSpawns();
        std::size_t next = 0;
        for (int step = 0; step < kSettleSteps + kMeasuredSteps; ++step) {
            for (; next < spawns.size() && spawns[next].step == step; ++next) {
                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                bd.position = toMetres(spawns[next].at);
                bd.linearDamping = 0.9f;
                b2Body* b = world.CreateBody(&bd);
                b2CircleShape c;
                c.m_radius = toMetres(45);
                b2FixtureDef fd;
                fd.shape = &c;
                fd.density = kUnitsPerMetre * kUnitsPerMetre;
                fd.friction = 0.1f;
                fd.restitution = 0;
                b->CreateFixture(&fd);
                b2MassData md;
                b->GetMassData(&md);
                md.I *= 5000 / md.mass;
                md.mass = 5000;
                b->SetMassData(&md);
            }
            double us = timed([&] { world.Step(kDt, kVelocityIterations, kPositionIterations); });
            if (step >= kSettleSteps) samples.push_back(us);
        }
        state.counters["bodies"] = double(world.GetBodyCount());
    }
    report(state, samples);
}
BENCHMARK(BM_BareBox2dFullBox)->Iterations(1)->Unit(benchmark::kMillisecond);

ParticleExplosion* gameBurst() {
    return createStarParticleEffect(0, "");
}

// 30 pieces pop in one tick: 30 bursts, updated (and, in the second figure, turned into quads)
// every tick until the last has gone.
void BM_ThirtyBursts(benchmark::State& state) {
    std::vector<double> update, quads;
    int peak = 0;
    bool warm = false;  // the first round only warms the caches and the allocator
    for (auto _ : state) {
        RefPtr<Scene> scene = Scene::create();
        Director::getInstance().runWithScene(scene.get());
        std::vector<RefPtr<ParticleExplosion>> bursts;
        for (int i = 0; i < 30; ++i) {
            bursts.emplace_back(gameBurst());
            bursts.back()->setPosition({float(60 + 20 * i), 600});
            scene->addChild(bursts.back().get());
        }
        // A draw list lives from frame to frame: its storage is grown once, not every burst.
        std::vector<Vertex> out;
        out.reserve(4 * 30 * 30);
        for (int tick = 0; tick < 60; ++tick) {
            int alive = 0;
            const double u = timed([&] {
                for (auto& b : bursts)
                    if (b->getParent()) b->update(kDt);
            });
            const double q = timed([&] {
                out.clear();
                for (auto& b : bursts) {
                    alive += b->getParticleCount();
                    b->appendQuads(out, b->getNodeToWorldTransform(), 255, std::size_t(-1));
                }
            });
            if (warm) {
                update.push_back(u);
                quads.push_back(q);
            }
            peak = std::max(peak, alive);
        }
        Director::getInstance().reset();
        AutoreleasePool::instance().drain();
        warm = true;
    }
    report(state, update);
    std::sort(quads.begin(), quads.end());
    state.counters["quads_median_us"] = quads[quads.size() / 2];
    state.counters["quads_max_us"] = quads.back();
    state.counters["peak_particles"] = peak;
}
BENCHMARK(BM_ThirtyBursts)->Iterations(4)->Unit(benchmark::kMillisecond);

// The floor: the same number of particles born at the same ticks, moved by a flat loop.
void BM_ThirtyBurstsPlainLoop(benchmark::State& state) {
    struct P {
        float x, y, vx, vy, r, g, b, a, dr, dg, db, da, size, dsize, rot, drot, ttl;
    };
    std::vector<double> samples;
    bool warm = false;
    for (auto _ : state) {
        std::vector<P> ps;
        ps.reserve(30 * 30);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int tick = 0; tick < 60; ++tick) {
            const double us = timed([&] {
                if (tick < 6) {
                    for (int k = 0; k < 30 * 5; ++k) {
                        float ang = u(rng) * 6.2831853f, v = 100 + 10 * u(rng),
                              life = 0.6f + 0.1f * u(rng);
                        ps.push_back({0, 0, std::cos(ang) * v, std::sin(ang) * v, 1, 1, 1, 0, 0, 0,
                                      0, 0, 15, 30 / life, 0, 0, life});
                    }
                }
                for (std::size_t i = 0; i < ps.size();) {
                    P& p = ps[i];
                    p.ttl -= kDt;
                    if (p.ttl <= 0) {
                        p = ps.back();
                        ps.pop_back();
                        continue;
                    }
                    p.vy -= 400 * kDt;
                    p.x += p.vx * kDt;
                    p.y += p.vy * kDt;
                    p.r += p.dr * kDt;
                    p.g += p.dg * kDt;
                    p.b += p.db * kDt;
                    p.a += p.da * kDt;
                    p.size += p.dsize * kDt;
                    p.rot += p.drot * kDt;
                    ++i;
                }
            });
            if (warm) samples.push_back(us);
            benchmark::DoNotOptimize(ps.data());
        }
        warm = true;
    }
    report(state, samples);
}
BENCHMARK(BM_ThirtyBurstsPlainLoop)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
