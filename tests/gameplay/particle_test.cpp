// Particle systems on a running scene: the game's burst, colours, plists, the batch node, and
// the random sequence the game owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/particle/ParticleBatchNode.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/particle/ParticleRandom.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameEffects.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"

using namespace engine;

namespace {

// The length of one tick in seconds. Expected speeds, sizes and colours are worked out with it, so
// it must equal the step by which Director::tick() moves the particles.
constexpr float kTick = 1.0f / 60;

Texture* makeTexture(int w, int h) {
    return Texture::createWithImage(testimage::filled(w, h, Color4B{255, 255, 255, 255}));
}

// Runs an empty scene on the shared Director, so whatever a test adds is stepped by ticks() and
// drawn by drawScene() just as in play. The Director and the autorelease pool outlive a test,
// which is why TearDown clears both.
class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene.get());
    }
    void TearDown() override {
        // The reset comes before the drain, so that objects it leaves to the pool are released in
        // this test and not during the next.
        Director::getInstance().reset();
        AutoreleasePool::instance().drain();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().tick();
    }
    // The burst of a popped piece, set up as the candy manager does.
    ParticleExplosion* gameBurst() { return createStarParticleEffect(0, ""); }

    RefPtr<Scene> scene;
};

}  // namespace

TEST_F(Stage, GameBurstEmitsBrieflyAndLeavesWithItsLastParticle) {
    // The RefPtr keeps the burst alive after it has left the scene; without it, getParent() below
    // could read a freed object.
    RefPtr<ParticleExplosion> e = gameBurst();
    e->setPosition({300, 500});
    scene->addChild(e.get());
    int peak = 0, lastAliveTick = 0, removedTick = 0;
    float minLife = 1e9f, maxLife = 0, minSpeed = 1e9f, maxSpeed = 0;
    // 120 ticks are two seconds, well past the latest removal allowed below (tick 49), so a burst
    // that never leaves ends the loop with removedTick at 0 and fails.
    for (int t = 1; t <= 120 && !removedTick; ++t) {
        ticks(1);
        if (!e->getParent()) {
            removedTick = t;
            break;
        }
        peak = std::max(peak, e->getParticleCount());
        if (e->getParticleCount() > 0) lastAliveTick = t;
        if (t <= 6) {
            // Six ticks make up the 0.1 s of emission, so the system is active after ticks 1 to 5
            // and has stopped by the end of the sixth.
            EXPECT_EQ(e->isActive(), t < 6) << "tick " << t;
        }
        for (const auto& p : e->getParticles()) {
            // The life field holds the whole life drawn at birth and does not count down, so it
            // can be sampled on any tick.
            minLife = std::min(minLife, p.life);
            maxLife = std::max(maxLife, p.life);
            EXPECT_GE(p.size, 15 - 1e-3f);
            EXPECT_LE(p.size, 45 + 1e-3f);
            EXPECT_GE(p.color.a, 0);
            EXPECT_LE(p.color.a, 1);
        }
        // Speeds are read on the first tick alone, because gravity adds up. One tick of it changes
        // a velocity by 400 / 60, about 6.7, which widens the launch range of 90 to 110 to roughly
        // 83 to 117.
        if (t == 1) {
            for (const auto& p : e->getParticles()) {
                float v = p.velocity.length();  // one tick of gravity on top of its launch
                minSpeed = std::min(minSpeed, v);
                maxSpeed = std::max(maxSpeed, v);
            }
        }
    }
    // 0.1 s at 1500 / 5 s: five a tick for six ticks.
    EXPECT_EQ(peak, 30);
    EXPECT_GE(minLife, 0.5f - 1e-4f);
    EXPECT_LE(maxLife, 0.7f + 1e-4f);
    EXPECT_GT(maxLife - minLife, 0.05f);  // the variance is used
    EXPECT_GE(minSpeed, 90 - 400 * kTick - 0.01f);
    EXPECT_LE(maxSpeed, 110 + 400 * kTick + 0.01f);
    // Removed on the tick its last particle died, not before, and no later than life allows.
    ASSERT_GT(removedTick, 0);
    // The tick that kills the last particle also removes the system, so no tick is seen with a
    // count of zero and a parent still set.
    EXPECT_EQ(removedTick, lastAliveTick + 1);
    EXPECT_GE(removedTick, 31);                                 // 0.5 s after the first
    // 6 + 42 + 1 = 49.
    EXPECT_LE(removedTick, 6 + int(std::ceil(0.7f * 60)) + 1);  // the last born lives 0.7 s at most
}

TEST_F(Stage, BurstParticlesSinkAndGrow) {
    RefPtr<ParticleExplosion> e = gameBurst();
    // With no variance every particle lives 0.6 s, or 36 ticks. The test ends at tick 26, so none
    // has died: front() is the same particle in both readings and the two sums run over the same
    // set. It must be set before the first tick, as lives are drawn at birth.
    e->setLifeVar(0);
    scene->addChild(e.get());
    ticks(6);
    float sizeBefore = e->getParticles().front().size;
    float vyBefore = 0;
    for (const auto& p : e->getParticles()) vyBefore += p.velocity.y;
    ticks(20);
    float vyAfter = 0;
    for (const auto& p : e->getParticles()) vyAfter += p.velocity.y;
    const auto n = float(e->getParticles().size());
    // Comparing mean velocities cancels the random launch directions and leaves gravity: -400 for
    // a third of a second, about -133.
    EXPECT_NEAR((vyAfter - vyBefore) / n, -400 * 20 * kTick, 0.5f);
    // A particle grows by 30 over its 0.6 s, that is 50 a second, so about 16.7 in 20 ticks.
    EXPECT_NEAR(e->getParticles().front().size - sizeBefore, 30.0f / 0.6f * 20 * kTick, 0.5f);
}

TEST_F(Stage, SystemWithoutAutoRemoveStaysWhenFinished) {
    RefPtr<ParticleExplosion> e = gameBurst();
    e->setAutoRemoveOnFinish(false);
    scene->addChild(e.get());
    // 90 ticks are 1.5 s, while a burst that removes itself is gone by tick 49.
    ticks(90);
    EXPECT_EQ(e->getParticleCount(), 0);
    EXPECT_EQ(e->getParent(), scene.get());
}

// Every channel is clamped after its variance, at birth and at death.
TEST_F(Stage, ColoursAreClampedAfterTheVariance) {
    struct Case {
        Color4F start, startVar, end, endVar;
    } cases[] = {
        {{1, 1, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}},
        {{2, -1, 0.5f, 1}, {0, 0, 0, 0}, {-3, 4, 0.5f, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RefPtr<ParticleSystem> s = ParticleSystem::createWithTotalParticles(400);
        // 24000 a second is 400 a tick, so the system fills up in the single tick below.
        s->setEmissionRate(400 * 60);
        s->setLife(1);
        s->setStartColor(c.start);
        s->setStartColorVar(c.startVar);
        s->setEndColor(c.end);
        s->setEndColorVar(c.endVar);
        scene->addChild(s.get());
        ticks(1);
        ASSERT_EQ(s->getParticleCount(), 400);
        bool sawZero = false, sawOne = false;
        for (const auto& p : s->getParticles()) {
            // The colour has already moved one tick along its way when it is read, so one step is
            // taken back to get the colour at birth.
            const float born[4] = {
                p.color.r - p.deltaColor.r * kTick, p.color.g - p.deltaColor.g * kTick,
                p.color.b - p.deltaColor.b * kTick, p.color.a - p.deltaColor.a * kTick};
            // The step per second is spread over the whole life, so adding it life times gives the
            // colour at death. An end colour left unclamped would show up here as a value outside
            // 0 to 1.
            const float dies[4] = {
                born[0] + p.deltaColor.r * p.life, born[1] + p.deltaColor.g * p.life,
                born[2] + p.deltaColor.b * p.life, born[3] + p.deltaColor.a * p.life};
            for (float v : born) {
                EXPECT_GE(v, -1e-4f);
                EXPECT_LE(v, 1 + 1e-4f);
                // Seeing both limits shows that the draws really reached the edges; a test whose
                // values all stayed in the middle would pass without any clamping.
                sawZero = sawZero || v < 1e-4f;
                sawOne = sawOne || v > 1 - 1e-4f;
            }
            for (float v : dies) {
                EXPECT_GE(v, -1e-4f);
                EXPECT_LE(v, 1 + 1e-4f);
            }
        }
        EXPECT_TRUE(sawZero);
        EXPECT_TRUE(sawOne);
        // Taken out so that the next case ticks with its own system alone.
        s->removeFromParent();
    }
}

// Bursts must not draw from the game's own random sequence: the same seed replays the game.
TEST_F(Stage, ParticlesLeaveTheGamesRandomSequenceAlone) {
    srand48(42);
    // Records the first three numbers for seed 42. The second srand48 rewinds the sequence before
    // the burst is created, so a draw made at creation or at a birth would shift the numbers
    // compared at the end.
    const long expected[3] = {lrand48(), lrand48(), lrand48()};
    srand48(42);
    RefPtr<ParticleExplosion> e = gameBurst();
    scene->addChild(e.get());
    ticks(10);
    // Without live particles the comparison below would prove nothing.
    EXPECT_GT(e->getParticleCount(), 0);
    for (long x : expected) EXPECT_EQ(lrand48(), x);
}

// A seed replays the same cloud: every birth draws its numbers in one fixed order, which for the
// game's burst is life, start alpha, end alpha, direction, speed. Births in one tick come one
// after another, so the fifth particle of a tick continues where the fourth left off.
TEST_F(Stage, BirthsDrawTheEnginesNumbersInAFixedOrder) {
    RefPtr<ParticleExplosion> e = gameBurst();
    scene->addChild(e.get());
    // Seeding after the burst is set up and before the first tick makes the first birth take the
    // first number. The local generator gets the same seed and serves as the reference.
    ParticleRandom::instance().seed(12345);
    ParticleRandom expected;
    expected.seed(12345);
    ticks(2);
    ASSERT_EQ(e->getParticleCount(), 10);
    // Matches particles to draws by position, so the list must be in order of birth. That holds
    // here because none of the ten has died yet.
    for (const auto& p : e->getParticles()) {
        // One draw to a statement keeps the order certain; C++ does not fix the order of
        // evaluation of two calls within one sum or product. One draw too many or too few would
        // put all later particles out of step.
        const float life = 0.6f + 0.1f * expected.minus1To1();
        // The start alpha is 0 with a variance of 1, so a draw of -0.4 becomes 0 and about half
        // the particles are born transparent.
        const float startAlpha = std::clamp(expected.minus1To1(), 0.0f, 1.0f);
        const float endAlpha = std::clamp(expected.minus1To1(), 0.0f, 1.0f);
        const float angle = 360 * expected.minus1To1() * 3.14159265358979f / 180;
        const float speed = 100 + 10 * expected.minus1To1();
        EXPECT_FLOAT_EQ(p.life, life);
        EXPECT_FLOAT_EQ(p.deltaColor.a, (endAlpha - startAlpha) / life);
        // The velocity has had a tick or two of gravity since; its sideways part has not.
        EXPECT_NEAR(p.velocity.x, std::cos(angle) * speed, 1e-3f);
    }
}

TEST_F(Stage, EachParticleIsOneQuadAroundItsCentre) {
    RefPtr<Texture> tex = makeTexture(8, 8);
    RefPtr<ParticleSystem> s = ParticleSystem::createWithTotalParticles(1);
    s->setTexture(tex.get());
    // 60 a second is one birth in the single tick that follows.
    s->setEmissionRate(60);
    s->setLife(10);
    s->setStartSize(20);
    s->setStartColor({1, 0.5f, 0, 1});
    s->setOpacity(128);
    s->setPosition({100, 200});
    scene->addChild(s.get());
    ticks(1);
    DrawList list;
    Director::getInstance().drawScene(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, tex.get());
    EXPECT_EQ(list.commands()[0].indexCount, 6u);
    // Joins zero-sized rectangles, one per corner, into the bounding box. It starts from a real
    // vertex, so no other point can stretch it. A size of 20 around (100, 200) gives 90 to 110 and
    // 190 to 210.
    Rect box{list.vertices()[0].pos, Size()};
    for (const Vertex& v : list.vertices()) box = box.unionWith(Rect{v.pos, Size()});
    EXPECT_NEAR(box.minX(), 90, 1e-3f);
    EXPECT_NEAR(box.maxX(), 110, 1e-3f);
    EXPECT_NEAR(box.minY(), 190, 1e-3f);
    EXPECT_NEAR(box.maxY(), 210, 1e-3f);
    // Green is 0.5 * 255, rounded up to 128. The system's opacity of 128 scales the alpha and
    // leaves the colour channels as they are.
    EXPECT_EQ(list.vertices()[0].color, (Color4B{255, 128, 0, 128}));
    EXPECT_EQ(list.vertices()[0].uv, Vec2(0, 1));  // bottom left of the picture
}

// Systems drawn on their own share one buffer: a small one after a big one draws only its own.
TEST_F(Stage, SystemsDrawnApartEachDrawOnlyTheirOwnQuads) {
    // Two textures, so that the systems cannot share one draw command.
    RefPtr<Texture> texA = makeTexture(4, 4);
    RefPtr<Texture> texB = makeTexture(4, 4);
    struct Case {
        Texture* texture;
        int particles;
        Vec2 at;
    } cases[] = {{texA.get(), 30, {100, 100}}, {texB.get(), 10, {500, 500}}};
    for (const Case& c : cases) {
        // A raw pointer is enough here, since the scene holds the system from addChild on.
        ParticleSystem* s = ParticleSystem::createWithTotalParticles(c.particles);
        s->setTexture(c.texture);
        s->setEmissionRate(float(c.particles) * 60);
        s->setLife(10);
        s->setStartSize(20);
        s->setPosition(c.at);
        scene->addChild(s);
    }
    ticks(1);
    // The second frame is drawn without a tick in between, so it must come out the same; anything
    // the first left behind in the shared buffer would show in the counts.
    for (int frame = 0; frame < 2; ++frame) {
        DrawList list;
        Director::getInstance().drawScene(list);
        ASSERT_EQ(list.commands().size(), 2u);
        EXPECT_EQ(list.vertices().size(), (30u + 10u) * 4);
        // Commands take their indices one after another from the list, so this running start marks
        // where the next command's share begins.
        uint32_t first = 0;
        for (int k = 0; k < 2; ++k) {
            const DrawCommand& cmd = list.commands()[k];
            EXPECT_EQ(cmd.texture, cases[k].texture);
            EXPECT_EQ(cmd.indexCount, uint32_t(cases[k].particles) * 6);
            for (uint32_t i = first; i < first + cmd.indexCount; ++i) {
                const Vec2 p = list.vertices()[list.indices()[i]].pos;
                // A corner of a quad of size 20 is about 14 from its centre, while the two systems
                // are some 566 apart, so one quad from the wrong system fails this.
                EXPECT_LT(p.distance(cases[k].at), 20) << "command " << k;
            }
            first += cmd.indexCount;
        }
    }
}

TEST_F(Stage, BatchNodeDrawsItsSystemsInOneGoUpToItsCapacity) {
    RefPtr<Texture> tex = makeTexture(4, 4);
    RefPtr<Texture> other = makeTexture(4, 4);
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::createWithTexture(tex.get(), 50);
    // Builds a system that reaches its 30 particles in one tick. The pointer is not owned; the
    // batch holds the system once it is added.
    auto emitter = [&](Texture* t, Vec2 at) {
        ParticleSystem* s = ParticleSystem::createWithTotalParticles(30);
        s->setTexture(t);
        s->setEmissionRate(30 * 60);
        s->setLife(10);
        s->setPosition(at);
        return s;
    };
    batch->addChild(emitter(tex.get(), {100, 100}));
    batch->addChild(emitter(tex.get(), {300, 300}));
    batch->addChild(emitter(other.get(), {500, 500}));
    batch->addChild(Node::create());  // not a system: refused
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    scene->addChild(batch.get(), 10);
    ticks(1);
    DrawList list;
    Director::getInstance().drawScene(list);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].texture, tex.get());
    EXPECT_EQ(list.commands()[0].indexCount, 50u * 6);  // 60 alive, capacity 50
    // A system with another texture gets its own command and all 30 of its quads: they are not
    // counted against the 50.
    EXPECT_EQ(list.commands()[1].texture, other.get());
    EXPECT_EQ(list.commands()[1].indexCount, 30u * 6);
}

TEST_F(Stage, SystemReadFromAPlist) {
    const std::string dir = testenv::makeTempDir("particle-plist");
    ASSERT_FALSE(dir.empty());
    // Width and height differ so that the size checks below would notice them swapped. The plist
    // gives the bare file name, so the picture lies in the plist's own folder.
    ASSERT_FALSE(testimage::writeFilledPng(dir, "flake.png", 6, 5, Color4B{0, 0, 0, 0}).empty());
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before it is read.
    std::ofstream(dir + "/snow.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>200</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>4</real>
  <key>particleLifespanVariance</key><real>1</real>
  <key>angle</key><real>270</real><key>angleVariance</key><real>10</real>
  <key>speed</key><real>60</real><key>speedVariance</key><integer>20</integer>
  <key>gravityx</key><real>5</real><key>gravityy</key><real>-10</real>
  <key>sourcePositionVariancex</key><real>360</real><key>sourcePositionVariancey</key><real>0</real>
  <key>startParticleSize</key><real>12</real><key>startParticleSizeVariance</key><real>4</real>
  <key>finishParticleSize</key><real>-1</real><key>finishParticleSizeVariance</key><real>0</real>
  <key>rotationStart</key><real>0</real><key>rotationStartVariance</key><real>180</real>
  <key>rotationEnd</key><real>90</real><key>rotationEndVariance</key><real>0</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
  <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>0.8</real>
  <key>startColorVarianceRed</key><real>0</real><key>startColorVarianceGreen</key><real>0</real>
  <key>startColorVarianceBlue</key><real>0</real><key>startColorVarianceAlpha</key><real>0.2</real>
  <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
  <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
  <key>finishColorVarianceRed</key><real>0</real><key>finishColorVarianceGreen</key><real>0</real>
  <key>finishColorVarianceBlue</key><real>0</real><key>finishColorVarianceAlpha</key><real>0</real>
  <key>blendAdditive</key><true/>
  <key>textureFileName</key><string>flake.png</string>
</dict></plist>)";
    RefPtr<ParticleSystem> snow = ParticleSystem::create(dir + "/snow.plist");
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->getTotalParticles(), 200);
    EXPECT_FLOAT_EQ(snow->getDuration(), -1);
    // 200 / 4 = 50 a second.
    EXPECT_FLOAT_EQ(snow->getEmissionRate(), 50);  // none given: maxParticles / life
    EXPECT_FLOAT_EQ(snow->getAngle(), 270);
    // Written as an integer in the plist where its neighbours are reals, so both kinds of number
    // must be read.
    EXPECT_FLOAT_EQ(snow->getSpeedVar(), 20);
    EXPECT_EQ(snow->getGravity(), Vec2(5, -10));
    EXPECT_EQ(snow->getPosVar(), Vec2(360, 0));
    // The file's -1 is a mark and not a size: the particle keeps the size it started with.
    EXPECT_FLOAT_EQ(snow->getEndSize(), ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(snow->getStartColor().a, 0.8f);
    EXPECT_TRUE(snow->isBlendAdditive());
    ASSERT_TRUE(snow->getTexture());
    EXPECT_EQ(snow->getTexture()->pixelsWide(), 6);
    EXPECT_EQ(snow->getTexture()->pixelsHigh(), 5);
    // Snow falls for ever: after a minute the system still emits and is still full-ish.
    scene->addChild(snow.get());
    // 3600 ticks are one minute, many times the longest life of 5 s, so the count has settled. 50
    // births a second with a mean life of 4 s come to about 200, which is also the cap; the spread
    // of lives keeps the count moving somewhat below it.
    ticks(3600);
    EXPECT_TRUE(snow->isActive());
    EXPECT_GT(snow->getParticleCount(), 150);
    EXPECT_LE(snow->getParticleCount(), 200);

    // Both a missing file and one without a particle count give null instead of a system with
    // default values.
    EXPECT_EQ(ParticleSystem::create(dir + "/missing.plist"), nullptr);
    std::ofstream(dir + "/bad.plist")
        << "<plist><dict><key>duration</key><real>1</real></dict></plist>";
    EXPECT_EQ(ParticleSystem::create(dir + "/bad.plist"), nullptr);  // no maxParticles
}

// Spin is clockwise, like node rotation: the picture's bottom-left corner turns to the top left.
TEST_F(Stage, ParticleSpinTurnsItsQuadClockwise) {
    struct Case {
        float spin;
        // Half the size is 10, so the corner starts at (-10, -10). A clockwise quarter turn maps
        // (x, y) to (y, -x), which gives (-10, 10); a turn the other way would give (10, -10), the
        // value expected for -90.
        Vec2 bottomLeftCorner;  // where the vertex with the picture's bottom left lands
    } cases[] = {{0, {-10, -10}}, {90, {-10, 10}}, {180, {10, 10}}, {-90, {10, -10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        RefPtr<ParticleSystem> s = ParticleSystem::createWithTotalParticles(1);
        s->setEmissionRate(60);
        s->setLife(10);
        s->setStartSize(20);
        // Start and end spin are equal, so the tick before drawing does not turn the quad any
        // further.
        s->setStartSpin(c.spin);
        s->setEndSpin(c.spin);
        scene->addChild(s.get());
        ticks(1);
        DrawList list;
        Director::getInstance().drawScene(list);
        ASSERT_EQ(list.vertices().size(), 4u);
        // The texture coordinate stays with its corner while the position turns, so it shows that
        // vertex 0 is the one to follow.
        EXPECT_EQ(list.vertices()[0].uv, Vec2(0, 1));
        EXPECT_NEAR(list.vertices()[0].pos.x, c.bottomLeftCorner.x, 1e-3f);
        EXPECT_NEAR(list.vertices()[0].pos.y, c.bottomLeftCorner.y, 1e-3f);
        // Left in the scene, this system would add its four vertices to the next case's list and
        // break the count.
        s->removeFromParent();
    }
}
