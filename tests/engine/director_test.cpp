// The director: the tick and what it runs (timers, updates, hooks, physics), scene changes through
// the fade and the order of their notifications, stopping, ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "support/SceneTest.h"

using namespace engine;
using scenetest::DirectorTest;

namespace {

using Log = std::vector<std::string>;

// A scene that writes its notifications, with the tick they came on, and counts its instances.
class RecordingScene : public Scene {
public:
    static int alive;
    static RecordingScene* create(std::string name, Log* log) {
        // The name and the log are set before init, and note() uses log_ unchecked, so a scene has
        // to be made here to be able to enter.
        return createWith<RecordingScene>([&](RecordingScene& s) {
            s.setName(std::move(name));
            s.log_ = log;
            return s.init();
        });
    }
    RecordingScene() { ++alive; }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }

protected:
    ~RecordingScene() override { --alive; }

private:
    void note(const char* what) {
        // An entry reads like "6 b enter": the tick count, the name, the step. What happens before
        // the first tick carries 0.
        log_->push_back(std::to_string(Director::getInstance().getTotalFrames()) + " " + getName() +
                        " " + what);
    }
    Log* log_ = nullptr;
};
int RecordingScene::alive = 0;

// The log outlives the scenes, which the fixture's teardown ends.
class SceneChangeTest : public DirectorTest {
protected:
    Log log;
};

}  // namespace

TEST_F(SceneChangeTest, FirstSceneFadesInAndFinishesWhenTheFadeEnds) {
    RecordingScene* a = RecordingScene::create("a", &log);
    director().runWithScene(TransitionFade::create(0.5f, a));
    EXPECT_EQ(log, (Log{"0 a enter"}));
    EXPECT_TRUE(director().isInTransition());
    // Half a second is 30 ticks of 1/60 s, so after 29 only the entry is logged and the thirtieth
    // ends the fade.
    tick(29);
    EXPECT_EQ(log.size(), 1u);
    tick();
    EXPECT_EQ(log, (Log{"0 a enter", "30 a finish"}));
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(SceneChangeTest, ReplacingThroughAFadeNotifiesInOrderAndFreesTheOldScene) {
    RecordingScene::alive = 0;
    director().runWithScene(RecordingScene::create("a", &log));
    tick(5);
    director().replaceScene(TransitionFade::create(0.5f, RecordingScene::create("b", &log)));
    EXPECT_EQ(log, (Log{"0 a enter", "0 a finish"}));  // nothing before the next tick
    tick(30);
    // Tick 6 takes up the request and is already the fade's first, so its thirtieth is tick 35.
    // Between them both scenes are on the stage: the old one is told at once that it is leaving,
    // but exits only at the end, before the new one finishes.
    EXPECT_EQ(log, (Log{"0 a enter", "0 a finish", "6 a exitStart", "6 b enter", "35 a exit",
                        "35 b finish"}));
    EXPECT_EQ(director().getRunningScene()->getName(), "b");
    EXPECT_EQ(RecordingScene::alive, 1);  // the old scene is gone, not just out of sight
}

TEST_F(SceneChangeTest, ReplacingWithoutAFadeSwapsOnTheNextTick) {
    director().runWithScene(RecordingScene::create("a", &log));
    director().replaceScene(RecordingScene::create("b", &log));
    tick();
    // With no fade there is no overlap: a is out before b enters, and all four steps of the change
    // carry the same tick.
    EXPECT_EQ(log, (Log{"0 a enter", "0 a finish", "1 a exitStart", "1 a exit", "1 b enter",
                        "1 b finish"}));
}

TEST_F(SceneChangeTest, AReplacementAskedForDuringAFadeWaitsForItsEnd) {
    director().runWithScene(TransitionFade::create(0.5f, RecordingScene::create("a", &log)));
    tick(10);
    // The fade has run 10 of its 30 ticks. It keeps a through tick 30, and the swap comes on tick
    // 31.
    director().replaceScene(RecordingScene::create("b", &log));
    tick(20);
    EXPECT_EQ(director().getRunningScene()->getName(), "a");
    tick();
    EXPECT_EQ(director().getRunningScene()->getName(), "b");
    EXPECT_EQ(log.back(), "31 b finish");
}

TEST_F(SceneChangeTest, NodesAddedWhileTheSceneFadesInFinishOnceWithIt) {
    Scene* a = Scene::create();
    struct Child : Node {
        int finishes = 0;
        void onEnterTransitionDidFinish() override {
            Node::onEnterTransitionDidFinish();
            ++finishes;
        }
    };
    director().runWithScene(TransitionFade::create(0.5f, a));
    auto* early = engine::create<Child>();
    a->addChild(early);  // during the fade: enters now, finishes with the scene
    EXPECT_TRUE(early->isRunning());
    EXPECT_EQ(early->finishes, 0);
    tick(30);
    EXPECT_EQ(early->finishes, 1);
    auto* late = engine::create<Child>();
    a->addChild(late);
    // The scene has finished by now, so a child added to it gets its finish within addChild, with
    // no tick needed.
    EXPECT_EQ(late->finishes, 1);
}

TEST_F(DirectorTest, TheFadeGoesThroughBlack) {
    Texture* tex = scenetest::makeTexture(4, 4, Color4B{255, 255, 255, 255});
    Scene* a = runScene();
    Sprite* sa = Sprite::createWithTexture(tex);
    // The texture is white, so a vertex has just the sprite's colour, and the red says whose it
    // is: 1 for the old scene, 2 for the new.
    sa->setColor(Color3B{1, 0, 0});
    a->addChild(sa);
    Scene* b = Scene::create();
    Sprite* sb = Sprite::createWithTexture(tex);
    sb->setColor(Color3B{2, 0, 0});
    b->addChild(sb);
    director().replaceScene(TransitionFade::create(0.5f, b));
    struct Frame {
        int scene;       // the red of the sprite drawn, 0 for none
        int coverAlpha;  // -1 when no cover is drawn
    };
    auto frame = [&] {
        DrawList list = draw();
        Frame f{0, -1};
        // A quad has four vertices of one colour, so one in four is looked at. Anything with no
        // red, green or blue is taken for the cover; these scenes must therefore draw nothing else
        // black.
        for (std::size_t i = 0; i < list.vertices().size(); i += 4) {
            const Vertex& v = list.vertices()[i];
            if (v.color.r)
                f.scene = v.color.r;
            else if (v.color.g == 0 && v.color.b == 0)
                f.coverAlpha = v.color.a;
        }
        return f;
    };
    std::vector<std::pair<int, Frame>> seen;
    for (int t = 1; t <= 30; ++t) {
        tick();
        // The cover thickens over ticks 1 to 15 and thins over 16 to 30, so these are a point
        // within each half, the ticks on both sides of the change, and the end.
        if (t == 8 || t == 15 || t == 16 || t == 23 || t == 30) seen.emplace_back(t, frame());
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].second.scene, 1);
    EXPECT_EQ(seen[0].second.coverAlpha, 136);  // 8 of 15 ticks to black
    EXPECT_EQ(seen[1].second.coverAlpha, 255);
    EXPECT_EQ(seen[2].second.scene, 2);  // the new scene under the cover from here on
    // One of the 15 ticks back is done: 255 * 14 / 15 = 238. Tick 23 has 7 left: 255 * 7 / 15 =
    // 119.
    EXPECT_EQ(seen[2].second.coverAlpha, 238);
    EXPECT_EQ(seen[3].second.coverAlpha, 119);
    EXPECT_EQ(seen[4].second.scene, 2);  // done: the new scene alone
    EXPECT_EQ(seen[4].second.coverAlpha, -1);
}

// The colour a fade goes through is the node's own: what getColor answers is what covers the
// screen, and a colour set later is the one drawn.
TEST_F(DirectorTest, TheFadeCoverIsTheNodesOwnColour) {
    runScene();
    TransitionFade* fade = TransitionFade::create(0.5f, Scene::create(), Color3B{10, 20, 30});
    EXPECT_EQ(fade->getColor(), (Color3B{10, 20, 30}));
    director().replaceScene(fade);
    auto coverColour = [&] {
        DrawList list = draw();
        EXPECT_FALSE(list.vertices().empty());
        const Vertex& v = list.vertices().back();
        return Color3B{v.color.r, v.color.g, v.color.b};
    };
    tick(15);
    EXPECT_EQ(coverColour(), (Color3B{10, 20, 30}));
    // No tick passes before the next draw, so the colour has to be read when drawing, not copied
    // when the fade moves on.
    fade->setColor(Color3B{200, 0, 100});
    EXPECT_EQ(coverColour(), (Color3B{200, 0, 100}));
}

TEST_F(DirectorTest, InputDuringAFadeIsDropped) {
    Scene* a = runScene();
    int heard = 0;
    auto listenOn = [&](Scene* s) {
        Node* n = Node::create();
        s->addChild(n);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch*, Event*) {
            ++heard;
            return true;
        };
        l->onTouchEnded = [&](Touch*, Event*) { ++heard; };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [&](KeyCode, Event*) { ++heard; };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    };
    listenOn(a);
    // b needs a holder: a tick goes by before the fade takes it, and the pool would let go of it
    // then.
    RefPtr<Scene> b(Scene::create());
    listenOn(b.get());
    director().queueTouchBegan(1, Vec2(10, 10));  // begins before the fade
    tick();
    EXPECT_EQ(heard, 1);
    director().replaceScene(TransitionFade::create(0.5f, b.get()));
    // a heard the start, so its listener holds this touch, yet the end is dropped too: the fade is
    // already on when the tick hands it out.
    director().queueTouchEnded(1, Vec2(10, 10));  // lands on the fade's first tick
    tick();
    director().queueTouchBegan(2, Vec2(10, 10));
    director().queueKeyBack();
    tick(10);
    director().queueTouchEnded(2, Vec2(10, 10));
    // 1 + 10 + 19 ticks make the 30 of the fade. heard still has only the start from before it;
    // the third touch then adds a start and an end on b, hence 3.
    tick(19);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(heard, 1);
    director().queueTouchBegan(3, Vec2(10, 10));
    director().queueTouchEnded(3, Vec2(10, 10));
    tick();
    EXPECT_EQ(heard, 3);
}

TEST_F(DirectorTest, TimersFireOnTheirExactTicks) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> once, every, zero;
    // At 60 ticks a second, 5 s is tick 300, a quarter second is every 15th tick, and an interval
    // of 0 is each tick.
    n->scheduleOnce(
        [&](float dt) {
            once.push_back(director().getTotalFrames());
            EXPECT_FLOAT_EQ(dt, 5.0f);
        },
        5.0f, "splash");
    n->schedule([&](float) { every.push_back(director().getTotalFrames()); }, 0.25f, "quarter");
    n->schedule([&](float) { zero.push_back(director().getTotalFrames()); }, 0, "each tick");
    tick(299);
    EXPECT_TRUE(once.empty());
    tick();
    EXPECT_EQ(once, (std::vector<uint64_t>{300}));
    tick(100);
    EXPECT_EQ(once.size(), 1u);
    EXPECT_FALSE(n->isScheduled("splash"));
    ASSERT_GE(every.size(), 3u);
    EXPECT_EQ((std::vector<uint64_t>{every[0], every[1], every[2]}),
              (std::vector<uint64_t>{15, 30, 45}));
    // Whole division: 400 ticks hold 26 full rounds of 15, the last at 390.
    EXPECT_EQ(every.size(), 400u / 15);
    EXPECT_EQ(zero.size(), 400u);
}

TEST_F(DirectorTest, TimersMayUnscheduleAndRescheduleThemselves) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    int count = 0;
    std::vector<uint64_t> chained;
    n->schedule(
        [&](float) {
            // The timer goes from inside its own call. At 6 ticks a round, 200 ticks would
            // otherwise bring 33 calls.
            if (++count == 3) n->unschedule("three times");
        },
        0.1f, "three times");
    // A one-shot that schedules itself again: each round counts from the tick after it fired.
    std::function<void(float)> again = [&](float) {
        chained.push_back(director().getTotalFrames());
        // again captures itself by reference, so it has to stay in scope until the last round has
        // fired.
        if (chained.size() < 3) n->scheduleOnce(again, 0.5f, "again");
    };
    n->scheduleOnce(again, 0.5f, "again");
    tick(200);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(chained, (std::vector<uint64_t>{30, 60, 90}));
    // Scheduling a key again replaces it and starts the count afresh.
    int fired = 0;
    n->scheduleOnce([&](float) { fired += 1; }, 1.0f, "k");
    tick(30);
    n->scheduleOnce([&](float) { fired += 10; }, 1.0f, "k");
    // The first handler was due 60 ticks after it was set, which falls inside these 59; the second
    // is due one tick after them. Its 10 against the other's 1 shows which of them ran.
    tick(59);
    EXPECT_EQ(fired, 0);
    tick();
    EXPECT_EQ(fired, 10);
}

TEST_F(DirectorTest, UpdatesRunOncePerTickInTheOrderScheduledWhileOnStage) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* order = nullptr;
        void update(float dt) override {
            EXPECT_FLOAT_EQ(dt, 1.0f / 60);
            order->push_back(getName());
        }
    };
    auto make = [&](const char* name) {
        auto* u = engine::create<Updater>();
        u->setName(name);
        u->order = &order;
        return u;
    };
    Updater* b = make("b");
    Updater* a = make("a");
    Updater* off = make("off");
    RefPtr<Node> keepOff(off);
    b->scheduleUpdate();
    a->scheduleUpdate();
    off->scheduleUpdate();  // never added: never updated
    // a joins the stage first but b was scheduled first, and b runs first: the order of scheduling
    // counts, not that of the children.
    scene->addChild(a);
    scene->addChild(b);
    tick(2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "a"}));
    a->unscheduleUpdate();
    tick();
    EXPECT_EQ(order.back(), "b");
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(DirectorTest, AStoppedDirectorAdvancesNothing) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    // 60 units in one second make one a tick, so the position counts the ticks that really ran:
    // 10, none of the 100, then 5 more.
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    int hooks = 0;
    int id = director().addTickEndHook([&] { ++hooks; });
    tick(10);
    director().stopAnimation();
    tick(100);
    EXPECT_EQ(director().getTotalFrames(), 10u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(hooks, 10);
    director().startAnimation();
    tick(5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    EXPECT_EQ(hooks, 15);
    // The hook refers to a local count, so it is taken off before the test returns.
    director().removeTickEndHook(id);
    tick();
    EXPECT_EQ(hooks, 15);
}

TEST_F(DirectorTest, DeferredCallsRunOnceAtTheTickEndBeforeTheHooks) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    int id = director().addTickEndHook([&] { order.push_back("hook"); });
    director().callDeferred([&] { order.push_back("asked between ticks"); });
    scene->schedule(
        [&](float) {
            // The timer runs each tick, and the count already names the tick in progress, so the
            // request is made on tick 2 alone.
            if (director().getTotalFrames() != 2) return;
            director().callDeferred([&] {
                order.push_back("asked in the tick");
                director().callDeferred([&] { order.push_back("asked by a deferred call"); });
            });
        },
        0, "ask");
    tick(3);
    // Tick 1 gives the first two, tick 2 the next three, tick 3 the last hook. A call asked for by
    // a deferred call joins the same round, still before the hook.
    EXPECT_EQ(order, (std::vector<std::string>{"asked between ticks", "hook", "asked in the tick",
                                               "asked by a deferred call", "hook", "hook"}));
    // A reset does what was asked for rather than dropping it.
    bool done = false;
    director().callDeferred([&] { done = true; });
    director().reset();
    EXPECT_TRUE(done);
    director().removeTickEndHook(id);
}

TEST_F(SceneChangeTest, EndTearsTheSceneDownOnTheNextTick) {
    director().runWithScene(RecordingScene::create("a", &log));
    tick(3);
    director().end();
    // end only asks; the next tick does it.
    EXPECT_FALSE(director().isEnded());
    tick();
    EXPECT_TRUE(director().isEnded());
    // The tick that tears down is not counted, so the exit carries 3 and the total stays there.
    EXPECT_EQ(log.back(), "3 a exit");
    EXPECT_EQ(director().getRunningScene(), nullptr);
    tick(5);
    EXPECT_EQ(director().getTotalFrames(), 3u);
    EXPECT_EQ(draw().triangleCount(), 0u);
}

TEST_F(DirectorTest, TheRunningScenesWorldStepsOncePerTickUnlessPaused) {
    Scene* scene = Scene::createWithPhysics();
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    Node* ball = Node::create();
    ball->setPosition(Vec2(360, 1000));
    ball->setPhysicsBody(PhysicsBody::createCircle(20));
    scene->addChild(ball);
    tick(30);
    float fallen = ball->getPositionY();
    EXPECT_LT(fallen, 1000);
    scene->getPhysicsWorld()->setPaused(true);
    // The director ticks on here; only the world stands still.
    tick(30);
    EXPECT_FLOAT_EQ(ball->getPositionY(), fallen);
    scene->getPhysicsWorld()->setPaused(false);
    tick();
    EXPECT_LT(ball->getPositionY(), fallen);
}
