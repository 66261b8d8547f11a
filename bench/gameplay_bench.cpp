// CPU per tick of the candy box: (a) a full endless box, (b) the tick in which 30 pieces pop at
// once and the 90 ticks after it. Each tick is physics, actions, particles and building the draw
// list. Beside each, in the same run, the baseline: the same bodies stepped by bare Box2D and the
// same particles updated in a plain array loop. Figures are reported as counters (ms per tick).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "engine/Director.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/DrawList.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "gameplay/Autoplay.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LayerGame.h"
#include "support/TestEnv.h"

// Under `valgrind --tool=callgrind --instr-atstart=no`, only one tick of the pop case's first run
// is recorded: the pop itself, or the one CANDYBOX_PROFILE_TICK names (60: the labels land); with
// CANDYBOX_PROFILE_BARE set, the baseline's tick of that number instead.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0, p99 = 0, max = 0;
    static Figures of(std::vector<double> ms) {
        Figures f;
        if (ms.empty()) return f;
        std::sort(ms.begin(), ms.end());
        f.median = ms[ms.size() / 2];
        f.p99 = ms[std::min(ms.size() - 1, std::size_t(std::ceil(0.99 * double(ms.size()))) - 1)];
        f.max = ms.back();
        return f;
    }
};

void report(benchmark::State& state, const char* prefix, const Figures& f) {
    std::string p(prefix);
    state.counters[p + "_median_ms"] = f.median;
    state.counters[p + "_p99_ms"] = f.p99;
    state.counters[p + "_max_ms"] = f.max;
}

void boot() {
    static bool once = [] {
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance().setAssetRoot(CANDYBOX_BENCH_ASSET_DIR);
        engine::KeyValueStore::setStoreFolder(testenv::makeTempDir("candybox-gameplay-bench"));
        engine::AudioEngine::setInstance(std::make_unique<engine::SilentAudioEngine>());
        DataManager::getInstance()->initDataManager();
        AudioManager::getInstance()->loadAllMusic();
        engine::Director::getInstance().addTickEndHook(
            [] { engine::KeyValueStore::getInstance().flushPending(); });
        return true;
    }();
    (void)once;
}

LayerGame* startGame(uint32_t mode) {
    boot();
    auto& d = engine::Director::getInstance();
    d.reset();
    srand48(2024);
    GameManager::getInstance()->setiGameMode(mode);
    GameManager::getInstance()->setiPassIndex(0);
    engine::Scene* scene = LayerGame::createScene();
    d.runWithScene(scene);
    LayerGame* layer = LayerGame::inScene(scene);
    for (int i = 0; i < 600 && layer->getGameState() != LayerGame::kStatePlaying; ++i) d.tick();
    return layer;
}

// One game tick as the host runs it, drawing included.
double timedGameTick(engine::DrawList& list) {
    double t0 = cpuMs();
    engine::Director::getInstance().tick();
    engine::Director::getInstance().drawScene(list);
    return cpuMs() - t0;
}

int liveParticles(engine::Node* layer) {
    int n = 0;
    for (const auto& c : layer->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get())) n += p->getParticleCount();
    return n;
}

// --- the baseline --------------------------------------------------------------------------------

constexpr float kPerMetre = 100;

// The game's materials combine by product (a piece of restitution 0 never bounces off the 0.5
// walls); Box2D's own rule (square root, maximum) would give the baseline other physics.
class ProductMixing : public b2ContactListener {
public:
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        c->SetFriction(c->GetFixtureA()->GetFriction() * c->GetFixtureB()->GetFriction());
        c->SetRestitution(c->GetFixtureA()->GetRestitution() * c->GetFixtureB()->GetRestitution());
    }
};

// The same box and bodies in a Box2D world of our own.
class BareBox {
public:
    BareBox() : world_(b2Vec2(0, -898 / kPerMetre)) {
        world_.SetContactListener(&mixing_);
        b2BodyDef def;
        def.position.Set(360 / kPerMetre, 650 / kPerMetre);
        b2Body* walls = world_.CreateBody(&def);
        const float hw = 360 / kPerMetre, hh = 488 / kPerMetre, t = 200 / kPerMetre;
        const float boxes[4][4] = {{0, -hh - t / 2, hw + t, t / 2},
                                   {0, hh + t / 2, hw + t, t / 2},
                                   {-hw - t / 2, 0, t / 2, hh},
                                   {hw + t / 2, 0, t / 2, hh}};
        for (const auto& b : boxes) {
            b2PolygonShape s;
            s.SetAsBox(b[2], b[3], b2Vec2(b[0], b[1]), 0);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.friction = 0.5f;
            fd.restitution = 0.5f;
            walls->CreateFixture(&fd);
        }
    }
    b2Body* addPiece(engine::Vec2 at, engine::Vec2 velocity) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x / kPerMetre, at.y / kPerMetre);
        def.linearVelocity.Set(velocity.x / kPerMetre, velocity.y / kPerMetre);
        def.linearDamping = 0.9f;
        b2Body* b = world_.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = 45 / kPerMetre;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = 0.1f;
        fd.restitution = 0;
        b->CreateFixture(&fd);
        b2MassData m;
        b->GetMassData(&m);
        m.I *= 5000 / m.mass;
        m.mass = 5000;
        b->SetMassData(&m);
        return b;
    }
    void removePiece(b2Body* b) { world_.DestroyBody(b); }
    void step() { world_.Step(1.0f / 60, 8, 3); }

private:
    ProductMixing mixing_;
    b2World world_;
};

// The bursts' particles, updated as a plain loop over one array.
class BareParticles {
public:
    void burst(engine::Vec2 at) { emitters_.push_back({at, 0, 0}); }
    void tick() {
        const float dt = 1.0f / 60;
        for (Emitter& e : emitters_) {
            e.elapsed += dt;
            if (e.elapsed > 0.1f + 1e-6f) continue;
            e.owed += 300 * dt;  // the preset's rate: total 1500 over its built-in life of 5 s
            for (; e.owed >= 1; e.owed -= 1) spawn(e.at);
        }
        for (P& p : ps_) {
            p.vx += 0 * dt;
            p.vy += -400 * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.life -= dt;
            p.size += p.dsize * dt;
            p.a += p.da * dt;
        }
        ps_.erase(std::remove_if(ps_.begin(), ps_.end(), [](const P& p) { return p.life <= 0; }),
                  ps_.end());
    }
    std::size_t size() const { return ps_.size(); }

private:
    struct P {
        float x, y, vx, vy, life, size, dsize, a, da;
    };
    struct Emitter {
        engine::Vec2 at;
        float elapsed, owed;
    };
    void spawn(engine::Vec2 at) {
        std::uniform_real_distribution<float> u(-1, 1);
        float angle = u(rng_) * 3.14159265f, speed = 100 + 10 * u(rng_);
        float life = 0.6f + 0.1f * u(rng_);
        ps_.push_back({at.x, at.y, speed * std::cos(angle), speed * std::sin(angle), life, 15,
                       30 / life, 0.5f + 0.5f * u(rng_), 0});
    }
    std::vector<Emitter> emitters_;
    std::vector<P> ps_;
    std::mt19937 rng_{7};
};

// Where the game's pieces are and how they move, for the baseline to start from.
struct PieceState {
    engine::Vec2 position, velocity;
};

std::vector<PieceState> snapshot(const std::vector<engine::RefPtr<Candy>>& pieces) {
    std::vector<PieceState> out;
    for (const auto& c : pieces)
        out.push_back({c->getPosition(), c->getPhysicsBody()->getVelocity()});
    return out;
}

// A new world meets all of its contacts in its first step, which the game's world, long in
// play, does not; so the copy takes one step before it is timed (which also finds its memory
// as warm as the game finds its own, a tick after the last).
std::vector<b2Body*> copyInto(BareBox& box, const std::vector<PieceState>& pieces) {
    std::vector<b2Body*> bodies;
    for (const PieceState& p : pieces) bodies.push_back(box.addPiece(p.position, p.velocity));
    box.step();
    return bodies;
}

// --- (a) a full endless box ----------------------------------------------------------------------

void BM_FullEndlessBox(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LayerGame* layer = startGame(LayerGame::kModeEndless);
        CandyManager* m = CandyManager::getInstance();
        // Left alone, the box fills until the run ends on its overflow; drawn into one list, as
        // the host does.
        engine::DrawList list;
        int ticks = 0;
        float highest = 0;
        while (layer->getGameState() != LayerGame::kStateOver && ticks < 60 * 60 * 10) {
            timedGameTick(list);
            for (const auto& c : m->getVectorCandys())
                highest = std::max(highest, c->getPosition().y);
            ++ticks;
        }
        state.counters["ticks_to_overflow"] = ticks;
        state.counters["highest_centre_y"] = highest;
        state.counters["pieces"] = m->sizeOfVectorCandys();
        // Keep it in play so spawning, the overflow test and the bar run too.
        layer->setiGameState(LayerGame::kStatePlaying);
        m->setiCDTimeBorn(1000000);
        std::vector<double> game;
        for (int i = 0; i < 600; ++i) game.push_back(timedGameTick(list));
        layer->setiGameState(LayerGame::kStatePlaying);

        BareBox bare;
        copyInto(bare, snapshot(m->getVectorCandys()));
        std::vector<double> base;
        for (int i = 0; i < 600; ++i) {
            double t0 = cpuMs();
            bare.step();
            base.push_back(cpuMs() - t0);
        }
        report(state, "game", Figures::of(game));
        report(state, "bare", Figures::of(base));
        state.counters["ratio_max"] = Figures::of(game).max / std::max(1e-9, Figures::of(base).max);
        engine::Director::getInstance().reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullEndlessBox)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- (b) thirty pieces pop at once ---------------------------------------------------------------

struct PopRun {
    std::vector<double> game, base;  // ms per tick; tick 0 is the pop
    int popped = 0, dropped = 0, peakParticles = 0;
};

PopRun runThirtyPop(bool recorded) {
    PopRun run;
    startGame(LayerGame::kModeLevel);
    // A new player each run: a best score left by an earlier run would spare the landing labels
    // their save.
    engine::KeyValueStore::setStoreFolder(testenv::makeTempDir("candybox-gameplay-bench"));
    CandyManager* m = CandyManager::getInstance();
    auto clear = [m] {
        std::vector<engine::RefPtr<Candy>> all = m->getVectorCandys();
        for (const auto& c : all) c->removeFromParent();
        m->release();
    };
    // A small pop first, as a game has had many before its big one: what is built once per
    // process (first draws, first sounds) is not this tick's cost.
    // Every tick is drawn into the one list, as the host keeps one from frame to frame.
    engine::DrawList list;
    clear();
    for (int i = 0; i < 3; ++i) m->addCandyOfType(0, {100.0f + 90 * i, 207});
    engine::Director::getInstance().tick();
    engine::Director::getInstance().queueTouchBegan(1, {100, 207});
    engine::Director::getInstance().queueTouchEnded(1, {100, 207});
    for (int i = 0; i < 90; ++i) timedGameTick(list);
    clear();
    // Ten rows of eight: the lower 30 of one colour, the rest a mix that forms no big group.
    int placed = 0;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 8; ++i, ++placed) {
            unsigned type = placed < 30 ? 0u : unsigned(1 + (i + j) % 2);
            m->addCandyOfType(type, {45.0f + 90 * i, 207.0f + 90 * j});
        }
    for (int i = 0; i < 60; ++i) timedGameTick(list);
    // The warm-up's save is long done before a game's next pop (its ticks are 16 ms apart, these
    // run back to back): a sync still under way here would share the pop tick's core.
    engine::KeyValueStore::getInstance().waitForSync();

    // The baseline starts from the same heap, loses the same 30 and gains what drops in, in
    // the same tick; it is built after the game's ticks, just before its own.
    std::vector<engine::RefPtr<Candy>> before = m->getVectorCandys();
    const std::vector<PieceState> heap = snapshot(before);
    std::vector<std::size_t> poppedIndices;
    std::vector<engine::Vec2> popped;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i]->getiType() != 0) continue;
        poppedIndices.push_back(i);
        popped.push_back(before[i]->getPosition());
    }
    engine::Director::getInstance().queueTouchBegan(1, before[0]->getPosition());
    engine::Director::getInstance().queueTouchEnded(1, before[0]->getPosition());
    // Only the pieces that stay are held: the popped ones go in the pop tick, as in the game.
    std::erase_if(before, [](const engine::RefPtr<Candy>& c) { return c->getiType() == 0; });
    const char* profiled = std::getenv("CANDYBOX_PROFILE_TICK");
    const int recordedTick = !recorded ? -1 : profiled ? std::atoi(profiled) : 0;
    const bool bareRecorded = std::getenv("CANDYBOX_PROFILE_BARE") != nullptr;
    auto gameTick = [&](int tick) {
        const bool record = tick == recordedTick && !bareRecorded;
        if (record) CALLGRIND_START_INSTRUMENTATION;
        run.game.push_back(timedGameTick(list));
        if (record) CALLGRIND_STOP_INSTRUMENTATION;
    };
    // The new pieces are taken where they are born, after the pop and before the step (the
    // scheduler runs between the two), so the baseline's copies meet the same overlaps.
    std::vector<std::pair<Candy*, engine::Vec2>> bornAt;
    // Room made beforehand, so the recording, which runs inside the timed tick, allocates nothing.
    bornAt.reserve(256);
    int owner = 0;
    engine::Director::getInstance().getScheduler()->schedule(
        [&](float) {
            for (const auto& c : m->getVectorCandys())
                bornAt.emplace_back(c.get(), c->getPosition());
        },
        &owner, nullptr, 1, false, "born");
    gameTick(0);
    std::vector<engine::Vec2> dropped;
    for (const auto& [c, at] : bornAt)
        if (std::find(before.begin(), before.end(), c) == before.end()) dropped.push_back(at);
    for (int i = 1; i <= 90; ++i) {
        gameTick(i);
        run.peakParticles = std::max(run.peakParticles, liveParticles(m->getLayer()));
    }
    run.popped = int(popped.size());
    run.dropped = int(dropped.size());

    BareBox bare;
    const std::vector<b2Body*> bareBodies = copyInto(bare, heap);
    std::vector<b2Body*> poppedBodies;
    for (std::size_t i : poppedIndices) poppedBodies.push_back(bareBodies[i]);
    BareParticles particles;
    for (int i = 0; i < 91; ++i) {
        const bool record = i == recordedTick && bareRecorded;
        if (record) CALLGRIND_START_INSTRUMENTATION;
        double t0 = cpuMs();
        if (i == 0) {
            for (b2Body* b : poppedBodies) bare.removePiece(b);
            for (engine::Vec2 p : dropped) bare.addPiece(p, {0, 0});
            for (engine::Vec2 p : popped) particles.burst(p);
        }
        bare.step();
        particles.tick();
        run.base.push_back(cpuMs() - t0);
        if (record) CALLGRIND_STOP_INSTRUMENTATION;
    }
    engine::Director::getInstance().reset();
    return run;
}

// Each tick's median over the runs: one run's worst tick is as often a stray interrupt as the
// game.
std::vector<double> tickMedians(const std::vector<PopRun>& runs,
                                std::vector<double> PopRun::*series) {
    std::vector<double> out;
    for (std::size_t t = 0; t < (runs.front().*series).size(); ++t) {
        std::vector<double> at;
        for (const PopRun& r : runs) at.push_back((r.*series)[t]);
        std::sort(at.begin(), at.end());
        out.push_back(at[at.size() / 2]);
    }
    return out;
}

void BM_ThirtyPop(benchmark::State& state) {
    constexpr int kRuns = 15;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PopRun> runs;
        for (int i = 0; i < kRuns; ++i) runs.push_back(runThirtyPop(i == 0));
        const std::vector<double> game = tickMedians(runs, &PopRun::game);
        const std::vector<double> base = tickMedians(runs, &PopRun::base);
        state.counters["popped"] = runs.front().popped;
        state.counters["dropped"] = runs.front().dropped;
        state.counters["peak_particles"] = runs.front().peakParticles;
        report(state, "game", Figures::of(game));
        report(state, "bare", Figures::of(base));
        state.counters["ratio_max"] = Figures::of(game).max / std::max(1e-9, Figures::of(base).max);
        // Which tick was the worst: 0 is the pop, 60 the labels' landing.
        state.counters["game_worst_tick"] =
            double(std::max_element(game.begin(), game.end()) - game.begin());
        state.counters["bare_worst_tick"] =
            double(std::max_element(base.begin(), base.end()) - base.begin());
        state.counters["game_pop_tick_ms"] = game[0];
        state.counters["game_landing_tick_ms"] = game[60];
        state.counters["bare_pop_tick_ms"] = base[0];
        state.counters["bare_landing_tick_ms"] = base[60];
        // The worst single tick of any run, stray interrupts and all.
        double worst = 0;
        for (const PopRun& r : runs) worst = std::max(worst, Figures::of(r.game).max);
        state.counters["game_max_any_run_ms"] = worst;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThirtyPop)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- how much the box holds ------------------------------------------------------------------

// The deepest two settled pieces (in the box for a second or more) sink into each other, in
// design units; 0 when none overlap. Fresh drops overlap by design until they have fallen.
float deepestOverlap(const std::vector<engine::RefPtr<Candy>>& pieces,
                     std::map<const Candy*, int>& firstSeen, int now) {
    std::vector<const Candy*> settled;
    for (const auto& c : pieces) {
        auto it = firstSeen.emplace(c.get(), now).first;
        if (now - it->second >= 60) settled.push_back(c.get());
    }
    float deepest = 0;
    for (std::size_t a = 0; a < settled.size(); ++a)
        for (std::size_t b = a + 1; b < settled.size(); ++b) {
            float d = settled[a]->getPosition().distance(settled[b]->getPosition());
            deepest = std::max(deepest, 90 - d);
        }
    return deepest;
}

// A long level played by the greedy bot with the bar held full: how full the box gets and how
// deep pieces are pushed into each other, with a given room (the game's by default; 0: none).
void BM_RoomInTheBox(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LayerGame* layer = startGame(LayerGame::kModeLevel);
        CandyManager* m = CandyManager::getInstance();
        m->setBoxRoom(state.range(0) > 0 ? int(state.range(0)) : 100000);
        AutoplayBot bot(AutoplayBot::Kind::Greedy);
        std::map<const Candy*, int> firstSeen;
        int peak = 0, deepSamples = 0, samples = 0;
        float deepest = 0, highest = 0;
        for (int t = 0; t < 2400; ++t) {
            layer->setTimeBarPercentage(100);
            bot.beforeTick(t);
            engine::Director::getInstance().tick();
            peak = std::max(peak, m->sizeOfVectorCandys());
            for (const auto& c : m->getVectorCandys())
                highest = std::max(highest, c->getPosition().y);
            // Forget popped pieces: a new piece may take a popped one's address.
            std::map<const Candy*, int> still;
            for (const auto& c : m->getVectorCandys()) {
                auto it = firstSeen.find(c.get());
                still.emplace(c.get(), it == firstSeen.end() ? t : it->second);
            }
            firstSeen.swap(still);
            if (t % 30 == 29) {
                float d = deepestOverlap(m->getVectorCandys(), firstSeen, t);
                deepest = std::max(deepest, d);
                deepSamples += d > 10;
                ++samples;
            }
        }
        state.counters["peak_pieces"] = peak;
        state.counters["deepest_overlap"] = deepest;
        state.counters["share_over_10"] = double(deepSamples) / std::max(1, samples);
        state.counters["highest_centre_y"] = highest;
        m->setBoxRoom(gamerules::kBoxRoom);
        engine::Director::getInstance().reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomInTheBox)
    ->Arg(gamerules::kBoxRoom)
    ->Arg(75)
    ->Arg(80)
    ->Arg(85)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
