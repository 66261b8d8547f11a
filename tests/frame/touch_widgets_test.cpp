// GameTouchNode and ImageButton: what counts as a click, the pressed look, the hit test over
// visible children, overlapping buttons, disabling, and handlers that tear their own screen down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "frame/BasicLayer.h"
#include "frame/ImageButton.h"
#include "support/FrameTest.h"

using engine::Vec2;

namespace {

// A screen that owns buttons and is their handlers' target, as every screen of the game is.
class Screen : public BasicLayer, public frametest::Counted<Screen> {
public:
    static Screen* create() { return engine::create<Screen>(); }
    void onGameButton(engine::Node* node, engine::Touch*, engine::Event*) {
        clicks.push_back(node);
        if (onClick) onClick(node);
    }
    void onCapture(int phase, engine::Touch*, engine::Event*) { phases.push_back(phase); }

    std::vector<engine::Node*> clicks;
    std::vector<int> phases;
    std::function<void(engine::Node*)> onClick;
};

class TouchWidgets : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        normal = frametest::writePng(dir_, "normal.png", 100, 60);
        pressed = frametest::writePng(dir_, "pressed.png", 100, 60);
        smallPressed = frametest::writePng(dir_, "small.png", 40, 20);
        disabled = frametest::writePng(dir_, "disabled.png", 100, 60);
        scene = runScene();
        screen = Screen::create();
        scene->addChild(screen);
    }

    // A button centred at `at`, clicking into the screen.
    ImageButton* addButton(Vec2 at, const std::string& pressedFile, int z = 0) {
        ImageButton* b = ImageButton::create(normal.c_str(), pressedFile.c_str(), nullptr);
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        b->addTouchEventListener(&Screen::onGameButton, screen);
        screen->addChild(b, z);
        return b;
    }

    std::string normal, pressed, smallPressed, disabled;
    engine::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

bool showsPressed(ImageButton* b) {
    return b->getSpriteSelected()->isVisible() && !b->getSpriteNormal()->isVisible();
}

TEST_F(TouchWidgets, ClickIsATouchThatBeginsAndEndsOnTheButton) {
    ImageButton* b = addButton({360, 640}, pressed);
    EXPECT_FALSE(showsPressed(b));
    press({380, 650});
    EXPECT_TRUE(showsPressed(b));
    moveTo({600, 100});  // wandering off does not cancel
    moveTo({359, 631});
    release({359, 631});
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0], b);
    EXPECT_FALSE(showsPressed(b));
}

TEST_F(TouchWidgets, SlideOffAndReleaseOutsideGivesNoClick) {
    ImageButton* b = addButton({360, 640}, pressed);
    press({360, 640});
    moveTo({360, 900});
    release({360, 900});
    EXPECT_TRUE(screen->clicks.empty());
    EXPECT_FALSE(showsPressed(b));  // the normal look comes back anyway
}

TEST_F(TouchWidgets, PressOutsideThenSlideOnGivesNoClick) {
    ImageButton* b = addButton({360, 640}, pressed);
    press({100, 100});
    moveTo({360, 640});
    EXPECT_FALSE(showsPressed(b));
    release({360, 640});
    EXPECT_TRUE(screen->clicks.empty());
}

TEST_F(TouchWidgets, HitTestEdgesIncluded) {
    ImageButton* b = addButton({360, 640}, pressed);
    // The 100 x 60 picture spans x 310..410, y 610..670.
    struct Case {
        Vec2 p;
        bool hit;
    };
    const Case cases[] = {
        {{310, 610}, true},     {{410, 670}, true},     {{360, 640}, true},
        {{309.5f, 640}, false}, {{360, 670.5f}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b->isContainTouchPoint(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST_F(TouchWidgets, HitTestAgreesWithTheBoundingBoxToTheLastBit) {
    // Points just on and just off each edge of the box, for turned, flipped, scaled, far and
    // empty nodes: the hit test says what the box says.
    struct Case {
        float rotation, scaleX, scaleY;
        Vec2 at;
        engine::Size size;
    };
    const Case cases[] = {
        {0, 1, 1, {360, 640}, {100, 60}},        {33, 1, 1, {360, 640}, {100, 60}},
        {90, 1, 1, {0.3f, 0.7f}, {100, 60}},     {-145, 2.5f, 0.4f, {360, 640}, {100, 60}},
        {12, -1, 1, {360, 640}, {100, 60}},      {0, 1, -3, {-200, 9000}, {7, 3}},
        {71, 1, 1, {123456, -98765}, {100, 60}}, {0, 1, 1, {360, 640}, {0, 0}},
        {45, 0, 1, {360, 640}, {100, 60}},       {-30, 1, 1, {360, 640}, {-100, 60}},
    };
    auto* parent = engine::Node::create();
    parent->setPosition({13, -7});
    parent->setRotation(20);
    screen->addChild(parent);
    for (const Case& c : cases) {
        auto* n = GameTouchNode::create();
        n->setContentSize(c.size);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(c.at);
        n->setRotation(c.rotation);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        parent->addChild(n);
        const engine::Rect box = n->getBoundingBox();
        const float xs[] = {box.minX(), box.maxX(), (box.minX() + box.maxX()) / 2};
        const float ys[] = {box.minY(), box.maxY(), (box.minY() + box.maxY()) / 2};
        for (float x : xs)
            for (float y : ys)
                for (float dx : {-1.0f, 0.0f, 1.0f})
                    for (float dy : {-1.0f, 0.0f, 1.0f}) {
                        // About one float step off the edge, in the parent's space.
                        const Vec2 near(std::nextafter(x, x + dx), std::nextafter(y, y + dy));
                        const Vec2 world = parent->convertToWorldSpace(near);
                        const Vec2 p = parent->convertToNodeSpace(world);
                        EXPECT_EQ(n->isContainTouchPoint(world), box.containsPoint(p))
                            << c.rotation << " " << p.x << "," << p.y;
                    }
        n->removeFromParent();
    }
}

TEST_F(TouchWidgets, OverlappingButtonsBothClickTopFirst) {
    ImageButton* bottom = addButton({360, 640}, pressed, 1);
    ImageButton* top = addButton({400, 640}, pressed, 2);
    tap({390, 640});  // in both
    ASSERT_EQ(screen->clicks.size(), 2u);
    EXPECT_EQ(screen->clicks[0], top);
    EXPECT_EQ(screen->clicks[1], bottom);
    tap({320, 640});  // only the bottom one
    ASSERT_EQ(screen->clicks.size(), 3u);
    EXPECT_EQ(screen->clicks[2], bottom);
}

TEST_F(TouchWidgets, SmallerPressedImageIsTheHitAreaWhilePressed) {
    addButton({360, 640}, smallPressed);
    // Pressed: only the 40 x 20 pressed picture counts (x 340..380, y 630..650).
    press({360, 640});
    release({400, 665});  // inside the normal picture, outside the pressed one
    EXPECT_TRUE(screen->clicks.empty());
    press({360, 640});
    release({375, 645});
    EXPECT_EQ(screen->clicks.size(), 1u);
}

TEST_F(TouchWidgets, HiddenChildrenLeaveTheHitAreaButTheNodeItselfIsNotAsked) {
    ImageButton* b = addButton({360, 640}, pressed);
    // (The button's own box has no size: only its exact origin would hit it.)
    b->getSpriteNormal()->setVisible(false);
    EXPECT_FALSE(b->isContainTouchPoint(Vec2(380, 650)));
    b->getSpriteNormal()->setVisible(true);
    b->setVisible(false);
    EXPECT_TRUE(b->isContainTouchPoint(Vec2(380, 650)));

    // A child's own children count only while the child is visible.
    auto* holder = GameTouchNode::create();
    auto* inner = engine::Node::create();
    auto* picture = engine::Sprite::create(normal);
    inner->addChild(picture);
    holder->addChild(inner);
    holder->setPosition({100, 100});
    screen->addChild(holder);
    EXPECT_TRUE(holder->isContainTouchPoint(Vec2(110, 105)));
    inner->setVisible(false);
    EXPECT_FALSE(holder->isContainTouchPoint(Vec2(110, 105)));

    auto* orphan = GameTouchNode::create();
    orphan->addChild(engine::Sprite::create(normal));
    EXPECT_FALSE(orphan->isContainTouchPoint(Vec2(0, 0)));  // no parent, no hit
}

TEST_F(TouchWidgets, DisablingDuringAHeldTouchKeepsItsClick) {
    ImageButton* b = addButton({360, 640}, pressed);
    press({360, 640});
    b->setToucheEnable(false);
    release({360, 640});
    EXPECT_EQ(screen->clicks.size(), 1u);
    tap({360, 640});  // new touches are refused
    EXPECT_EQ(screen->clicks.size(), 1u);
    EXPECT_FALSE(showsPressed(b));
    b->setToucheEnable(true);
    tap({360, 640});
    EXPECT_EQ(screen->clicks.size(), 2u);
}

TEST_F(TouchWidgets, ThirdImageShowsWhileDisabled) {
    ImageButton* b = ImageButton::create(normal.c_str(), pressed.c_str(), disabled.c_str());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getSpriteDisabled(), nullptr);
    EXPECT_FALSE(b->getSpriteDisabled()->isVisible());
    b->setToucheEnable(false);
    EXPECT_TRUE(b->getSpriteDisabled()->isVisible());
    EXPECT_FALSE(b->getSpriteNormal()->isVisible());
    EXPECT_FALSE(b->getSpriteSelected()->isVisible());
    b->setToucheEnable(true);
    EXPECT_FALSE(b->getSpriteDisabled()->isVisible());
    EXPECT_TRUE(b->getSpriteNormal()->isVisible());
}

TEST_F(TouchWidgets, CreateRefusesMissingImagesButNotAMissingThird) {
    const std::string missing = dir_ + "/missing.png";
    EXPECT_EQ(ImageButton::create(nullptr, pressed.c_str()), nullptr);
    EXPECT_EQ(ImageButton::create(normal.c_str(), nullptr), nullptr);
    EXPECT_EQ(ImageButton::create(missing.c_str(), pressed.c_str()), nullptr);
    EXPECT_EQ(ImageButton::create(normal.c_str(), missing.c_str()), nullptr);
    ImageButton* b = ImageButton::create(normal.c_str(), pressed.c_str(), missing.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getSpriteDisabled(), nullptr);
    b->setToucheEnable(false);  // only the flag changes
    EXPECT_TRUE(b->getSpriteNormal()->isVisible());
}

TEST_F(TouchWidgets, CapturePhases) {
    ImageButton* b = addButton({360, 640}, pressed);
    b->addCaptureEventListener(&Screen::onCapture, screen);
    press({360, 640});
    moveTo({365, 640});
    release({900, 900});  // ended is reported inside or not
    EXPECT_EQ(screen->phases, (std::vector<int>{1, 2, 4}));
    screen->phases.clear();
    press({360, 640});
    cancel({360, 640});
    EXPECT_EQ(screen->phases, (std::vector<int>{1, 3}));
    EXPECT_TRUE(showsPressed(b));  // a cancelled touch leaves the pressed look
    tap({360, 640});
    EXPECT_FALSE(showsPressed(b));
    EXPECT_TRUE(screen->clicks.size() == 1u);
}

TEST_F(TouchWidgets, ButtonsDoNotSwallow) {
    addButton({360, 640}, pressed, 5);
    int heardBelow = 0;
    auto* below = engine::Node::create();
    screen->addChild(below, -1);
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heardBelow;
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
    tap({360, 640});
    EXPECT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(heardBelow, 1);
}

TEST_F(TouchWidgets, ReRegisteringDropsThePreviousTarget) {
    ImageButton* b = addButton({360, 640}, pressed);
    Screen* other = Screen::create();
    engine::RefPtr<Screen> keep(other);
    unsigned before = other->getReferenceCount();
    b->addTouchEventListener(&Screen::onGameButton, other);
    EXPECT_EQ(other->getReferenceCount(), before + 1);
    b->addTouchEventListener(&Screen::onGameButton, screen);
    EXPECT_EQ(other->getReferenceCount(), before);
    tap({360, 640});
    EXPECT_TRUE(other->clicks.empty());
    EXPECT_EQ(screen->clicks.size(), 1u);
}

TEST_F(TouchWidgets, HandlerThatRemovesItsOwnButton) {
    ImageButton* b = addButton({360, 640}, pressed);
    b->addCaptureEventListener(&Screen::onCapture, screen);
    screen->onClick = [](engine::Node* n) { n->removeFromParent(); };
    tap({360, 640});
    EXPECT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    // The button was cleaned up during its click: the capture of the ending phase is gone with it.
    EXPECT_EQ(screen->phases, (std::vector<int>{1}));
    tick();
    tap({360, 640});
    EXPECT_EQ(screen->clicks.size(), 1u);
}

TEST_F(TouchWidgets, ScreenClosedByItsOwnButtonIsFreed) {
    addButton({360, 640}, pressed);
    addButton({360, 200}, pressed);
    Screen* s = screen;
    s->onClick = [s](engine::Node*) { s->removeSelf(); };
    screen = nullptr;  // owned by the scene only
    ASSERT_EQ(frametest::Counted<Screen>::alive, 1);
    tap({360, 640});
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(frametest::Counted<Screen>::alive, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchWidgets, ButtonsThatLeaveHearNothingAndThoseThatComeBackHearOnce) {
    // Back on the stage, a button is asked once per touch, as before it left.
    ImageButton* back = addButton({360, 640}, pressed);
    engine::RefPtr<ImageButton> keep(back);
    back->removeFromParentAndCleanup(false);
    tap({360, 640});
    screen->addChild(back);
    tap({360, 640});
    EXPECT_EQ(screen->clicks, (std::vector<engine::Node*>{back}));

    // Freed buttons give their listeners up to the next ones: only the new ones click.
    screen->clicks.clear();
    back->removeFromParent();
    keep.reset();
    addButton({360, 200}, pressed)->removeFromParent();
    engine::AutoreleasePool::instance().drain();
    ImageButton* first = addButton({360, 400}, pressed);
    ImageButton* second = addButton({360, 640}, pressed);
    for (Vec2 at : {Vec2{360, 200}, Vec2{360, 400}, Vec2{360, 640}}) tap(at);
    EXPECT_EQ(screen->clicks, (std::vector<engine::Node*>{first, second}));
}

TEST_F(TouchWidgets, AButtonCleanedUpButKeptTakesAListenerOfItsOwnWhenBack) {
    // Cleaned up, the button hands its listener on at once, while it is still held here.
    ImageButton* old = addButton({360, 640}, pressed);
    engine::RefPtr<ImageButton> keep(old);
    old->removeFromParent();
    ImageButton* fresh = addButton({360, 200}, pressed);
    screen->addChild(old);
    old->addTouchEventListener(&Screen::onGameButton, screen);
    for (Vec2 at : {Vec2{360, 640}, Vec2{360, 200}}) tap(at);
    EXPECT_EQ(screen->clicks, (std::vector<engine::Node*>{old, fresh}));
    // Freeing either leaves the other's listener alone.
    old->removeFromParent();
    keep.reset();
    engine::AutoreleasePool::instance().drain();
    screen->clicks.clear();
    tap({360, 200});
    EXPECT_EQ(screen->clicks, (std::vector<engine::Node*>{fresh}));
}

}  // namespace
