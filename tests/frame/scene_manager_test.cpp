// SceneManager: first scene versus replacement, the table of types, overlays with their dimming
// layer and pop-in, closing them, the notifications at the end of a fade, and replaced screens
// being freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TransitionFade.h"
#include "frame/BasicLayer.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"
#include "support/FrameTest.h"

namespace {

// Shared by all LoggingScene objects and outliving each test, so SetUp empties it. Entries stand
// in the order the notifications arrive, which is what the tests compare.
std::vector<std::string> g_events;

// A scene that writes down its notifications.
class LoggingScene : public engine::Scene {
public:
    // The name goes in before init(), and the result of init() is handed back to createWith.
    static LoggingScene* create(std::string name) {
        return engine::createWith<LoggingScene>([&](LoggingScene& s) {
            s.who = std::move(name);
            return s.init();
        });
    }
    void onEnter() override {
        Scene::onEnter();
        g_events.push_back(who + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_events.push_back(who + ".finished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        g_events.push_back(who + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        g_events.push_back(who + ".exit");
    }
    std::string who;
};

// A screen whose button targets the screen itself: the ownership cycle a real screen has.
class CycleScreen : public BasicLayer, public frametest::Counted<CycleScreen> {
public:
    static CycleScreen* create() { return engine::create<CycleScreen>(); }
    // Empty on purpose: the button listeners only need a member function of the screen to bind to.
    void onGameButton(engine::Node*, engine::Touch*, engine::Event*) {}
};

// Has no content of its own, so a parent's child count changes only by the overlay and its dimming
// layer.
class Overlay : public BasicLayer, public frametest::Counted<Overlay> {
public:
    static Overlay* create() { return engine::create<Overlay>(); }
};

class SceneManagerTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_events.clear();
        sm = SceneManager::getInstance();
        sm->registerScene(en_StartScene, [] { return LoggingScene::create("start"); });
        sm->registerScene(en_LevelScene, [] { return LoggingScene::create("level"); });
        // A registered factory that yields no scene, which is a different case from a type with no
        // factory at all.
        sm->registerScene(en_GameScene, [] { return static_cast<engine::Scene*>(nullptr); });
        // en_PauseBoard is left unregistered; OverlayWithoutFactoryOrParentAddsNothing depends on
        // that.
        sm->registerOverlay(en_AboutLayer, [] { return Overlay::create(); });
        sm->registerOverlay(en_GameOverLayer, [] { return Overlay::create(); });
    }
    SceneManager* sm = nullptr;
};

TEST_F(SceneManagerTest, FirstSceneStartsTheRunnerLaterOnesReplace) {
    ASSERT_EQ(director().getRunningScene(), nullptr);
    sm->changeScene(en_StartScene);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr);  // the first scene also fades in
    EXPECT_EQ(g_events, (std::vector<std::string>{"start.enter"}));
    // The running scene is the fade, yet the type reported is that of the scene being faded in.
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_StartScene));
    finishTransition();
    EXPECT_EQ(g_events, (std::vector<std::string>{"start.enter", "start.finished"}));

    // Emptied so that the lists below hold only what the replacement causes.
    g_events.clear();
    sm->changeScene(en_LevelScene);
    tick();  // a replacement takes effect at the next tick
    EXPECT_EQ(SceneManager::runningSceneType(), unsigned(en_LevelScene));
    // The old scene has only been told that its exit starts. Its onExit waits for the end of the
    // fade, so both scenes are entered meanwhile.
    EXPECT_EQ(g_events, (std::vector<std::string>{"start.exitStart", "level.enter"}));
    finishTransition();
    // At the end of the fade the old scene leaves first, then the new one has finished entering.
    EXPECT_EQ(g_events, (std::vector<std::string>{"start.exitStart", "level.enter", "start.exit",
                                                  "level.finished"}));
}

TEST_F(SceneManagerTest, FadeLastsHalfASecond) {
    sm->changeScene(en_StartScene);
    finishTransition();
    sm->changeScene(en_LevelScene);
    int ticks = 0;
    tick();
    // The limit keeps a fade that never ends from hanging the test; the count below would then
    // fail.
    while (director().isInTransition() && ticks < 100) {
        tick();
        ++ticks;
    }
    // The tick before the loop already belongs to the fade, so 29 rounds of the loop plus that one
    // make 30, half a second at 60 ticks per second.
    EXPECT_EQ(ticks + 1, 30);
}

TEST_F(SceneManagerTest, TypesWithoutASceneChangeNothing) {
    sm->changeScene(en_StartScene);
    // With the fade over, the running scene is the start scene itself and no longer the
    // transition, so the pointer can be compared across ticks.
    finishTransition();
    // Held, so a scene put in its place could not pass for it by taking its address.
    engine::RefPtr<engine::Scene> before = director().getRunningScene();
    for (unsigned type : {0u, 2u, 3u, 4u, 7u, 19u, 21u, 99u}) {
        // 4 has a factory that answers null; 21 has none in this test.
        sm->changeScene(static_cast<EnumSceneType>(type));
        // A replacement only shows at the next tick, so without this one a wrongly accepted type
        // would go unnoticed.
        tick();
        EXPECT_EQ(director().getRunningScene(), before.get()) << type;
    }
}

TEST_F(SceneManagerTest, RegisteringARowOfTheOtherKindIsRefused) {
    sm->registerScene(en_AboutLayer, [] { return LoggingScene::create("x"); });
    // SetUp gave en_StartScene a scene factory, so the refusal of this overlay shows through
    // changeLayer below adding no child.
    sm->registerOverlay(en_StartScene, [] { return Overlay::create(); });
    sm->registerScene(static_cast<EnumSceneType>(77), [] { return LoggingScene::create("x"); });
    EXPECT_FALSE(sm->hasFactory(static_cast<EnumSceneType>(77)));
    auto* parent = engine::Layer::create();
    sm->changeLayer(en_StartScene, parent, 10, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(sm->getiWhich(), unsigned(en_StartScene));  // still recorded
}

TEST_F(SceneManagerTest, AboutOverlayGetsDimmingAndPopIn) {
    engine::Scene* scene = runScene();
    auto* start = engine::Layer::create();
    scene->addChild(start);
    sm->changeLayer(en_AboutLayer, start, 20001, 807, -1, {0, 0});
    EXPECT_EQ(sm->getiWhich(), unsigned(en_AboutLayer));
    // The dimming layer is a sibling of the overlay, not its child, which is why closing has to
    // deal with both.
    ASSERT_EQ(start->getChildrenCount(), 2u);
    engine::Node* dim = start->getChildByTag(kDimmingLayerTag);
    engine::Node* about = start->getChildByTag(807);
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(about, nullptr);
    // One below the overlay's own z of 20001, so it covers the parent's other content but not the
    // overlay.
    EXPECT_EQ(dim->getLocalZOrder(), 20000);
    EXPECT_EQ(about->getLocalZOrder(), 20001);
    auto* colour = dynamic_cast<engine::ColorLayer*>(dim);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(colour->getOpacity(), 100);
    EXPECT_EQ(colour->getColor(), (engine::Color3B{0, 0, 0}));
    // The overlay is found although it hangs below a child of the scene, and the dimming layer
    // adds no entry.
    EXPECT_EQ(SceneManager::overlayTypesIn(scene), (std::vector<unsigned>{19}));

    // The pop-in: 0.5 at once, then 1.05, 0.95, 1.02, 0.98, 1.0 at 0.1, 0.3, 0.5, 0.65, 0.8 s.
    EXPECT_FLOAT_EQ(about->getScale(), 0.5f);
    // The tick counts from the opening of the overlay, not from the step before.
    struct Step {
        int tick;
        float scale;
    };
    // Seconds times 60: 0.1 s is tick 6 and 0.65 s is tick 39.
    const Step steps[] = {{6, 1.05f}, {18, 0.95f}, {30, 1.02f}, {39, 0.98f}, {48, 1.0f}};
    int at = 0;
    for (const Step& s : steps) {
        // Advances only by the difference, so the rounds run 6, 12, 12, 9 and 9 ticks, 48 in all.
        tick(s.tick - at);
        at = s.tick;
        EXPECT_NEAR(about->getScale(), s.scale, 1e-5) << "tick " << s.tick;
    }
    EXPECT_EQ(about->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneManagerTest, ResultOverlayShowsAtFullSizeAtOnce) {
    auto* parent = engine::Layer::create();
    sm->changeLayer(en_GameOverLayer, parent, 30, 5);
    engine::Node* result = parent->getChildByTag(5);
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(result->getScale(), 1.0f);
    EXPECT_EQ(result->getNumberOfRunningActions(), 0u);
    EXPECT_NE(parent->getChildByTag(kDimmingLayerTag), nullptr);
    EXPECT_EQ(parent->getChildByTag(kDimmingLayerTag)->getLocalZOrder(), 29);
}

TEST_F(SceneManagerTest, OverlayWithoutFactoryOrParentAddsNothing) {
    auto* parent = engine::Layer::create();
    sm->changeLayer(en_PauseBoard, parent, 10, 1);  // no factory registered
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Clears the type recorded by the call above, so that the check below can tell whether the
    // next call records anything.
    sm->setiWhich(0);
    sm->changeLayer(en_AboutLayer, nullptr, 10, 1);
    EXPECT_EQ(sm->getiWhich(), 0u);  // a null parent stops before anything
}

TEST_F(SceneManagerTest, RemoveSelfTakesTheDimmingLayerWithIt) {
    auto* parent = engine::Layer::create();
    // The parent is in no scene, so this reference keeps it alive through the removals.
    engine::RefPtr<engine::Node> keep(parent);
    sm->changeLayer(en_GameOverLayer, parent, 30, 5);
    sm->changeLayer(en_GameOverLayer, parent, 40, 6);  // twice is two overlays
    // Dimming layers at z 29 and 39, overlays at z 30 and 40.
    ASSERT_EQ(parent->getChildrenCount(), 4u);
    // The cast holds because SetUp's factory makes an Overlay, which is a BasicLayer.
    static_cast<BasicLayer*>(parent->getChildByTag(6))->removeSelf();
    // The first dimming layer found goes: the one of the overlay at z 30, which comes first.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    EXPECT_NE(parent->getChildByTag(5), nullptr);

    // Without a dimming layer only the overlay goes; without a parent nothing happens.
    auto* lone = Overlay::create();
    auto* sibling = engine::Node::create();
    // Also takes away the dimming layer left from the first part, so the next case really starts
    // without one.
    parent->removeAllChildren();
    parent->addChild(sibling);
    parent->addChild(lone);
    lone->removeSelf();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    auto* floating = Overlay::create();
    floating->removeSelf();
    EXPECT_EQ(floating->getParent(), nullptr);
}

TEST_F(SceneManagerTest, RemoveLayerLeavesTheDimmingLayer) {
    auto* parent = engine::Layer::create();
    engine::RefPtr<engine::Node> keep(parent);
    sm->changeLayer(en_GameOverLayer, parent, 30, 5);
    // Unlike removeSelf, this takes out just the node it is given.
    sm->removeLayer(parent->getChildByTag(5));
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getTag(), kDimmingLayerTag);
}

TEST_F(SceneManagerTest, ReplacedScreenWithButtonsIsFreed) {
    // Takes the place of the factory from SetUp. It captures the fixture for dir_, so it must not
    // run after the test has ended.
    sm->registerScene(en_StartScene, [this] {
        engine::Scene* scene = engine::Scene::create();
        auto* screen = CycleScreen::create();
        std::string png = frametest::writePng(dir_, "b.png", 50, 50);
        for (int i = 0; i < 3; ++i) {
            ImageButton* b = ImageButton::create(png.c_str(), png.c_str());
            // The listener retains the screen and the screen owns the button, so reference counts
            // alone would never free either. The cycle has to be broken when the screen is cleaned
            // up.
            b->addTouchEventListener(&CycleScreen::onGameButton, screen);
            screen->addChild(b);
        }
        scene->addChild(screen);
        return scene;
    });
    sm->changeScene(en_StartScene);
    finishTransition();
    // Drops the references the pool still holds from the create calls, so the count reflects real
    // owners only.
    engine::AutoreleasePool::instance().drain();
    // Shows that the screen existed, without which the zero at the end would prove nothing.
    EXPECT_EQ(frametest::Counted<CycleScreen>::alive, 1);
    sm->changeScene(en_LevelScene);
    tick();
    finishTransition();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(frametest::Counted<CycleScreen>::alive, 0);
}

TEST_F(SceneManagerTest, NamesReadBack) {
    EXPECT_EQ(SceneManager::sceneTypeOf(nullptr), 0u);
    auto* plain = engine::Scene::create();
    EXPECT_EQ(SceneManager::sceneTypeOf(plain), 0u);
    // The type travels in the node's name, so a name made by sceneName must read back as the same
    // number.
    plain->setName(SceneManager::sceneName(8));
    EXPECT_EQ(SceneManager::sceneTypeOf(plain), 8u);
    // Digits followed by anything else are refused as a whole, not read as 8.
    plain->setName("scene:8x");
    EXPECT_EQ(SceneManager::sceneTypeOf(plain), 0u);
    // Twenty digits, too large even for 64 bits: the answer is 0, not a wrapped or clipped number.
    plain->setName("scene:99999999999999999999");
    EXPECT_EQ(SceneManager::sceneTypeOf(plain), 0u);
}

}  // namespace
