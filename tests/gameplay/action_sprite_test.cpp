// The touch protocol of the pieces: a click is a touch that begins and ends on the sprite.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/ActionSprite.h"

namespace {

// Stands in for the candy manager: the click target, recording what it heard.
class Target : public engine::Ref {
public:
    bool init() { return true; }
    void onClick(ActionSprite* s, engine::Touch*, engine::Event*) {
        clicks.push_back(s);
        if (removeOnClick) s->removeFromParent();
    }
    void onCapture(int phase, engine::Touch*, engine::Event*) { phases.push_back(phase); }
    std::vector<ActionSprite*> clicks;
    std::vector<int> phases;
    bool removeOnClick = false;
};

class ActionSpriteTest : public ::testing::Test {
protected:
    // The director is one instance shared by the tests, so it is reset before and after each of
    // them.
    void SetUp() override {
        auto& d = engine::Director::getInstance();
        d.reset();
        scene = engine::Scene::create();
        d.runWithScene(scene.get());
        target = engine::RefPtr<Target>::adopt(new Target());
        d.tick();
    }
    void TearDown() override { engine::Director::getInstance().reset(); }

    // With its anchor in the middle, a 90 by 90 piece at (300, 300) covers 255 to 345 on both
    // axes; the points in the tests are chosen against these limits.
    ActionSprite* piece(engine::Vec2 at, int z = 0) {
        auto* s = engine::create<ActionSprite>();
        s->setContentSize({90, 90});
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(at);
        s->addTouchEventListener(&Target::onClick, target.get());
        s->addCaptureEventListener(&Target::onCapture, target.get());
        scene->addChild(s, z);
        return s;
    }

    // One touch along a path: down at the first point, moves through the middle, up at the last;
    // one tick per point.
    void stroke(std::vector<engine::Vec2> path) {
        auto& d = engine::Director::getInstance();
        d.queueTouchBegan(1, path.front());
        d.tick();
        // Visits only the points strictly between the first and the last, so a two-point path is a
        // plain tap. The path must not be empty, because front() and back() are read regardless.
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            d.queueTouchMoved(1, path[i]);
            d.tick();
        }
        d.queueTouchEnded(1, path.back());
        d.tick();
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<Target> target;
};

}  // namespace

TEST_F(ActionSpriteTest, ClickNeedsBeginAndEndOnThePiece) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> path;
        bool clicks;
    };
    // The corner (342, 342) is about 59 from the centre, so a circle of radius 45 would miss it;
    // (345, 255) lies exactly on two edges.
    const Case cases[] = {
        {"tap in the middle", {{300, 300}, {300, 300}}, true},
        {"begins outside, ends on it", {{500, 300}, {300, 300}}, false},
        {"slides off and back", {{300, 300}, {600, 600}, {310, 290}}, true},
        {"slides off and ends off", {{300, 300}, {600, 600}}, false},
        {"corner of the square, outside the circle", {{342, 342}, {342, 342}}, true},
        {"edge counts as inside", {{345, 255}, {345, 255}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionSprite* s = piece({300, 300});
        target->clicks.clear();
        stroke(c.path);
        EXPECT_EQ(target->clicks.size(), c.clicks ? 1u : 0u);
        // The cases share one target and one spot, so a piece left behind would hear the next
        // stroke too and add to its clicks.
        s->removeFromParent();
    }
}

TEST_F(ActionSpriteTest, CapturePhasesFollowTheTouchAndADisabledPieceHearsNothing) {
    ActionSprite* s = piece({300, 300});
    stroke({{300, 300}, {320, 320}, {900, 900}});
    // The finger lifts at (900, 900), far outside the piece: the end arrives as phase 4 and no
    // click follows.
    EXPECT_EQ(target->phases, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(target->clicks.empty());

    target->phases.clear();
    s->setToucheEnable(false);
    stroke({{300, 300}, {300, 300}});
    EXPECT_TRUE(target->phases.empty());
    EXPECT_TRUE(target->clicks.empty());
}

TEST_F(ActionSpriteTest, OverlappingPiecesBothHearATapUnlessTheUpperRemovesTheLower) {
    ActionSprite* lower = piece({300, 300}, 0);
    // The upper piece covers x from 295 to 385 and the lower from 255 to 345, so the taps at x =
    // 320 fall on both.
    ActionSprite* upper = piece({340, 300}, 1);
    stroke({{320, 300}, {320, 300}});
    EXPECT_EQ(target->clicks, (std::vector<ActionSprite*>{upper, lower}));

    // The upper click pops the lower piece as well (a group): the lower one hears nothing more.
    target->clicks.clear();
    // The expected list names the upper piece once, so this listener has to replace the one set in
    // piece(); if both ran, the click would be recorded twice.
    upper->addTouchEventListener(
        [&](ActionSprite* s, engine::Touch*, engine::Event*) {
            target->clicks.push_back(s);
            lower->removeFromParent();
        },
        target.get());
    stroke({{320, 300}, {320, 300}});
    EXPECT_EQ(target->clicks, (std::vector<ActionSprite*>{upper}));
}

TEST_F(ActionSpriteTest, HiddenChildrenDoNotWidenTheHitArea) {
    ActionSprite* s = piece({300, 300});
    auto* halo = engine::create<ActionSprite>();
    halo->setContentSize({200, 200});
    halo->setAnchorPoint({0.5f, 0.5f});
    // Child positions count from the parent's lower left corner, so (45, 45) centres the halo on
    // the piece. It then reaches x = 400 and takes in 390, which the piece alone, ending at 345,
    // does not.
    halo->setPosition({45, 45});
    s->addChild(halo);
    EXPECT_TRUE(s->isContainTouchPoint(engine::Vec2{390, 300}));
    halo->setVisible(false);
    EXPECT_FALSE(s->isContainTouchPoint(engine::Vec2{390, 300}));
}
