// The health splash and the about overlay.
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"
#include "screens/HealthLayer.h"
#include "screens/LayerAbout.h"
#include "support/FrameTest.h"

namespace {

// Stands in for the start screen below the about overlay and counts the clicks that get through to
// it.
class Start : public BasicLayer {
public:
    static Start* create() { return engine::create<Start>(); }
    void onGameButton(engine::Node*, engine::Touch*, engine::Event*) { ++clicks; }
    int clicks = 0;
};

class ScreensTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        sm = SceneManager::getInstance();
        sm->registerScene(en_HealthScene, [] { return HealthLayer::createScene(); });
        // The splash leads to this type, so it needs a factory for the change to happen.
        sm->registerScene(en_StartScene, [] { return engine::Scene::create(); });
        sm->registerOverlay(en_AboutLayer, [] { return LayerAbout::create(); });
    }
    SceneManager* sm = nullptr;
};

TEST_F(ScreensTest, SplashShowsItsPictureAndLeadsOnAfterFiveSeconds) {
    sm->changeScene(en_HealthScene);
    ASSERT_EQ(SceneManager::runningSceneType(), unsigned(en_HealthScene));
    // The first scene is wrapped in a fade, so the splash has to be taken out of the transition.
    engine::Scene* splash =
        static_cast<engine::TransitionFade*>(director().getRunningScene())->getInScene();
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    engine::Node* layer = splash->getChildren()[0].get();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(layer->getChildren()[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture(), nullptr) << "bg/jk.jpg did not load";
    EXPECT_EQ(picture->getPosition(), engine::Vec2(360, 640));

    finishTransition();
    // Touches on the splash do nothing.
    for (int i = 0; i < 5; ++i) tap({360, 640});
    // The fade and the taps may have used up ticks already, so the wait is worked out from the
    // director's own count.
    int ticked = int(director().getTotalFrames());
    // Stops at tick 299: with 40 ticks gone, for example, this runs 259 more.
    tick(300 - ticked - 1);
    tick();  // the 300th tick: the start screen is asked for
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_HealthScene));
    tick();
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_StartScene));
}

TEST_F(ScreensTest, TheBackKeySkipsTheSplashOnce) {
    sm->changeScene(en_HealthScene);
    finishTransition();
    // The fade's ticks come on top of this full second, so the time in which skipping is refused
    // is certainly over.
    tick(int(HealthLayer::kSkipAfterSeconds * 60));  // the first second lets nothing skip it
    director().queueKeyBack();
    director().queueKeyBack();  // a second press in the same tick leads nowhere else
    tick();
    tick();  // the change asked for in one tick begins with the next
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_StartScene));
    finishTransition();
    engine::Scene* start = director().getRunningScene();
    // More than the 300 ticks of the splash. A timer that outlived it would ask for the start
    // screen again and put a new scene in place of this one.
    tick(400);  // the splash's own five seconds would have run out here
    EXPECT_EQ(director().getRunningScene(), start);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(ScreensTest, SplashWithoutItsPictureStillLeadsOn) {
    engine::FileUtils::getInstance().setAssetRoot(dir_);  // an asset root without the picture
    // A picture cached earlier would otherwise be found without touching the new asset root.
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Scene* scene = HealthLayer::createScene();
    ASSERT_NE(scene, nullptr);
    // Run directly, not through changeScene, so there is no fade to finish first.
    director().runWithScene(scene);
    // 300 ticks until the start screen is asked for, and one more for the change to begin.
    tick(301);
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_StartScene));
}

// A page still fetching the pictures past the splash: neither its five seconds nor a tap lead on
// until they are in, and then it goes on by itself.
TEST_F(ScreensTest, SplashWaitsForTheAssetsStillArriving) {
    struct Case {
        const char* name;
        bool tapAfterTheSkipSecond;
    };
    for (const Case& c : {Case{"on its own", false}, Case{"after a tap", true}}) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the round before ended with everything arrived.
        engine::FileUtils::getInstance().setAllArrived(false);
        sm->changeScene(en_HealthScene);
        finishTransition();
        tick(int(HealthLayer::kSkipAfterSeconds * 60) + 1);
        // Past the first second a tap would normally skip the splash; here it must wait as well.
        if (c.tapAfterTheSkipSecond) tap({360, 640});
        tick(600);  // twice the splash's own time
        EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_HealthScene));
        engine::FileUtils::getInstance().setAllArrived(true);
        // One whole interval, so that a check falls within it wherever the last one was, plus two
        // ticks for the change to be asked for and begin.
        tick(int(HealthLayer::kArrivalCheckSeconds * 60) + 2);
        EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_StartScene));
        // Leaves a settled scene, from which the second round replaces instead of starting the
        // runner.
        finishTransition();
    }
}

class AboutTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene* scene = runScene();
        start = Start::create();
        scene->addChild(start);
        std::string png = frametest::writePng(dir_, "b.png", 200, 100);
        ImageButton* b = ImageButton::create(png.c_str(), png.c_str());
        // The 200 x 100 picture is centred here and spans x 260..460, y 130..230, so a tap at the
        // hint's position lands on it.
        b->setPosition({360, 180});  // under the hint
        b->addTouchEventListener(&Start::onGameButton, start);
        start->addChild(b, 10);
        sm->changeLayer(en_AboutLayer, start, 20001, 807, -1, {0, 0});
        about = dynamic_cast<LayerAbout*>(start->getChildByTag(807));
    }
    // Looks the overlay up by its tag each time, since the about pointer may no longer be valid
    // once the overlay has closed.
    bool open() const { return start->getChildByTag(807) != nullptr; }
    bool dimmed() const { return start->getChildByTag(kDimmingLayerTag) != nullptr; }

    Start* start = nullptr;
    LayerAbout* about = nullptr;
};

TEST_F(AboutTest, PictureAndHint) {
    ASSERT_NE(about, nullptr);
    engine::Label* hint = nullptr;
    engine::Sprite* picture = nullptr;
    for (const auto& child : about->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child.get()))
            hint = l;
        else if (auto* s = dynamic_cast<engine::Sprite*>(child.get()))
            picture = s;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture(), nullptr);
    // Below zero, so the picture is drawn behind the hint at z 5.
    EXPECT_EQ(picture->getLocalZOrder(), -1);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(360, 640));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "触摸屏幕返回主菜单");
    EXPECT_EQ(hint->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(hint->getSystemFontSize(), 40);
    EXPECT_EQ(hint->getLocalZOrder(), 5);
    EXPECT_EQ(hint->getPosition(), engine::Vec2(360, 180));
}

TEST_F(AboutTest, ATouchAnywhereClosesItAtItsEndAndReachesNothingBelow) {
    // 48 ticks are the 0.8 seconds of the pop-in.
    tick(48);           // the pop-in is over
    press({360, 180});  // on the hint, over the start screen's button
    moveTo({100, 900});
    // Neither the press nor the move closes the overlay; only the release does.
    EXPECT_TRUE(open());
    release({100, 900});
    EXPECT_FALSE(open());
    EXPECT_FALSE(dimmed());
    EXPECT_EQ(start->clicks, 0);
    // The start screen's buttons work again.
    tap({360, 180});
    // The same point now reaches the button, so closing left nothing behind that still takes the
    // touches.
    EXPECT_EQ(start->clicks, 1);
}

TEST_F(AboutTest, ClosesEvenDuringItsPopIn) {
    // The fixture runs no ticks after opening the overlay, so the pop-in has only just begun when
    // this tap comes.
    tap({600, 1200});
    EXPECT_FALSE(open());
    EXPECT_FALSE(dimmed());
}

TEST_F(AboutTest, ACancelledTouchDoesNotCloseIt) {
    press({360, 640});
    cancel({360, 640});
    EXPECT_TRUE(open());
    EXPECT_TRUE(dimmed());
    // The cancelled touch leaves no state behind: the next complete one closes the overlay as
    // usual.
    tap({360, 640});
    EXPECT_FALSE(open());
}

}  // namespace
