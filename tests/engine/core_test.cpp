/*
 * Checks the base pieces by hand, without a director: reference counts and the pool that drops
 * factory references, affine and screen-fit arithmetic, and cutting text at a byte limit. The Ref
 * tests share one pool and one count of living probes. Each has to end with the pool drained and
 * no probe alive, or the next one starts from a wrong count.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace {

struct Probe : engine::Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init() { return true; }
};
int Probe::alive = 0;

TEST(Ref, PoolDropsFactoryReferenceAtDrain) {
    Probe* p = engine::create<Probe>();
    engine::RefPtr<Probe> kept(p);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Probe::alive, 0);

    engine::create<Probe>();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(Probe::alive, 0);
}

// Makes a probe as it goes, as a destructor that leaves something behind does.
struct Parent : engine::Ref {
    ~Parent() override { engine::create<Probe>(); }
    bool init() { return true; }
};

TEST(Ref, WhatADrainLeavesBehindWaitsForTheNextOne) {
    auto& pool = engine::AutoreleasePool::instance();
    for (int round = 0; round < 3; ++round) {  // the pool keeps its room between drains
        engine::create<Parent>();
        engine::create<Parent>();
        pool.drain();
        // Each of the two parents made one probe while the pool was draining; those go into the
        // pool and outlive this drain.
        EXPECT_EQ(Probe::alive, 2) << round;
        EXPECT_EQ(pool.size(), 2u) << round;
        pool.drain();
        EXPECT_EQ(Probe::alive, 0) << round;
        EXPECT_EQ(pool.size(), 0u) << round;
    }
}

TEST(Ref, FailedInitDestroysAndAnswersNull) {
    auto* p = engine::createWith<Probe>([](Probe&) { return false; });
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Math, AffineInverseAndBoundingBox) {
    engine::Affine t{0, -2, 2, 0, 10, 20};  // scale 2 and a quarter turn, then a move
    engine::Vec2 p{3, 4};
    engine::Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
    // The quarter turn makes 1 x 2 into 2 x 1, and the scale makes that 4 x 2; the move leaves the
    // size alone.
    engine::Rect box = t.apply(engine::Rect(0, 0, 1, 2));
    EXPECT_FLOAT_EQ(box.size.width, 4);
    EXPECT_FLOAT_EQ(box.size.height, 2);
}

TEST(Math, ShowAllFitOnCommonScreens) {
    struct Case { float w, h, scale, ox, oy; };
    const Case cases[] = {
        {1080, 1920, 1.5f, 0, 0},
        {1080, 2340, 1.5f, 0, 210},
        {1600, 2560, 2.0f, 80, 0},
        {450, 800, 0.625f, 0, 0},
    };
    for (const Case& c : cases) {
        // The smaller ratio wins and the rest is split in two: for 1080 x 2340, 1.5 against about
        // 1.83, so 1280 becomes 1920 and 420 is left, 210 on each side.
        auto fit = engine::ShowAllFit::compute(c.w, c.h, 720, 1280);
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fit.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fit.offsetY, c.oy) << c.w << "x" << c.h;
    }
}

TEST(Log, TruncationKeepsUtf8Whole) {
    std::string zh = "弹出一个关于界面";  // 3 bytes a character
    EXPECT_EQ(engine::utf8Truncate(zh, 7), "弹出");
    // The literal is split because the hex escape would otherwise take in the c.
    EXPECT_EQ(engine::utf8Truncate("ab\xff" "c", 10), "ab?c");
    EXPECT_EQ(engine::utf8Truncate("abc\xe5\xbc", 10), "abc??");
}

}  // namespace
