// The event dispatcher: who hears a touch and in what order, swallowing, and handlers that change
// the tree or the listeners while a dispatch is going on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class EventTest : public scenetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        texture = scenetest::makeTexture(100, 100, Color4B{255, 255, 255, 255});
    }
    void TearDown() override {
        dispatcher()->removeAllEventListeners();
        DirectorTest::TearDown();
    }
    EventDispatcher* dispatcher() { return director().getEventDispatcher(); }

    // A 100 x 100 sprite centred at (100, 100) whose listener records its name and claims the
    // touch when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true,
                                       bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            heard.push_back(name + " moved");
            lastMove = t->getLocation();
            previous = t->getPreviousLocation();
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) {
            heard.push_back(name + " cancelled");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Sprite* piece(Node* parent, int z = 0) {
        Sprite* s = Sprite::createWithTexture(texture.get());
        s->setPosition(Vec2(100, 100));
        parent->addChild(s, z);
        return s;
    }
    void tap(Vec2 p = Vec2(100, 100)) {
        director().queueTouchBegan(1, p);
        tick();
        director().queueTouchEnded(1, p);
        tick();
    }

    Scene* scene = nullptr;
    RefPtr<Texture> texture;
    std::vector<std::string> heard;
    Vec2 lastMove, previous;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(EventTest, TheNodeDrawnOnTopIsAskedFirstBetweenTheFixedPriorities) {
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    Sprite* c = piece(a, -1);  // drawn under its parent
    Sprite* d = piece(b, 0);   // drawn over its parent
    listen(a, "a", false);
    listen(c, "c", false);
    listen(d, "d", false);
    listen(b, "b", false);
    listen(b, "b again", false);  // listeners of one node: in the order they were added
    auto fixed = [&](int priority, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            heard.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed(5, "fixed 5");
    fixed(-3, "fixed -3");
    fixed(1, "fixed 1");
    fixed(-7, "fixed -7");
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"fixed -7", "fixed -3", "d began", "b began", "b again began",
                            "a began", "c began", "fixed 1", "fixed 5"}));

    // A z change reorders the picture, and the listeners with it.
    heard.clear();
    a->setLocalZOrder(2);
    director().queueTouchCancelled(1, Vec2(100, 100));
    director().queueTouchBegan(2, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"fixed -7", "fixed -3", "a began", "c began", "d began", "b began",
                            "b again began", "fixed 1", "fixed 5"}));
}

TEST_F(EventTest, ASwallowingClaimHidesTheTouchFromEverythingBelow) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows;
        Heard expected;
        int allAtOnce;  // touches the all-at-once listener heard
    };
    const Case cases[] = {
        {"claimed and swallowed", true, true, {"top began", "top ended"}, 0},
        {"claimed, not swallowed",
         true,
         false,
         {"top began", "below began", "top ended", "below ended"},
         2},
        // Swallowing only counts for a touch the listener took.
        {"declined by a swallower", false, true, {"top began", "below began", "below ended"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Sprite* below = piece(scene, 0);
        Sprite* top = piece(scene, 1);
        listen(below, "below");
        listen(top, "top", c.topClaims, c.topSwallows);
        int all = 0;
        auto* everything = EventListenerTouchAllAtOnce::create();
        everything->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
            all += int(t.size());
        };
        everything->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) {
            all += int(t.size());
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(everything, below);
        tap();
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(all, c.allAtOnce);
        scene->removeAllChildren();
    }
}

TEST_F(EventTest, MovesReachOnlyClaimersOncePerTickAtTheLatestPosition) {
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    listen(a, "a", true);
    listen(b, "b", false);
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    for (float x : {110.0f, 120.0f, 130.0f}) director().queueTouchMoved(1, Vec2(x, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"b began", "a began", "a moved"}));
    EXPECT_EQ(lastMove, Vec2(130, 100));
    EXPECT_EQ(previous, Vec2(100, 100));
    director().queueTouchMoved(1, Vec2(140, 100));
    director().queueTouchEnded(1, Vec2(150, 100));
    director().queueTouchMoved(1, Vec2(160, 100));  // after the end: nobody's touch
    tick();
    EXPECT_EQ(heard, (Heard{"b began", "a began", "a moved", "a moved", "a ended"}));
}

// A listener that answers for the left part of the screen only.
class LeftOf : public EventListenerTouchOneByOne {
public:
    explicit LeftOf(float edge) : edge_(edge) {}

protected:
    bool mayClaim(const Touch* t) const override { return t->getLocation().x < edge_; }

private:
    float edge_;
};

TEST_F(EventTest, AStartIsPutOnlyToTheListenersThatCouldClaimIt) {
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    Sprite* c = piece(scene, 2);
    listen(a, "a");
    listen(c, "c");
    RefPtr<LeftOf> left = RefPtr<LeftOf>::adopt(new LeftOf(80));
    left->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("b began");
        return true;
    };
    left->onTouchEnded = [this](Touch*, Event*) { heard.push_back("b ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(left.get(), b);
    // Off b's part: b is passed over, the others keep their draw order.
    tap(Vec2(100, 100));
    EXPECT_EQ(heard, (Heard{"c began", "a began", "c ended", "a ended"}));
    heard.clear();
    tap(Vec2(60, 100));
    EXPECT_EQ(heard, (Heard{"c began", "b began", "a began", "c ended", "b ended", "a ended"}));
}

TEST_F(EventTest, AHandlerMayRemoveItsOwnNode) {
    Sprite* below = piece(scene, 0);
    listen(below, "below");
    Sprite* top = piece(scene, 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [top, this](Touch*, Event*) {
        top->removeFromParent();  // the scene held the only reference
        heard.push_back("top began");
        return true;
    };
    l->onTouchEnded = [this](Touch*, Event*) { heard.push_back("top ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    tap();
    EXPECT_EQ(heard, (Heard{"top began", "below began", "below ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(EventTest, AListenerWhoseNodeIsRemovedMidDispatchHearsNothingMore) {
    Sprite* below = piece(scene, 0);
    Sprite* top = piece(scene, 1);
    listen(below, "below");
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [below, this](Touch*, Event*) {
        heard.push_back("top began");
        below->removeFromParent();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    tap();
    EXPECT_EQ(heard, (Heard{"top began"}));
}

TEST_F(EventTest, AnOverlayMayCloseItselfFromItsButton) {
    // The overlay and its dimming layer go in the handler; the button is freed after it returns.
    Layer* overlay = Layer::create();
    scene->addChild(Layer::create(), 99, 66666);
    scene->addChild(overlay, 100);
    Sprite* button = piece(overlay);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [this, overlay](Touch*, Event*) {
        scene->removeChildByTag(66666);
        overlay->removeFromParent();
        heard.push_back("closed");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    std::size_t before = dispatcher()->listenerCount();
    tap();
    EXPECT_EQ(heard, (Heard{"closed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
}

TEST_F(EventTest, AListenerAddedDuringADispatchHearsFromTheNextEventOn) {
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    bool added = false;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, a](Touch*, Event*) {
        heard.push_back("b began");
        if (!added) listen(a, "a");  // below b: would be next in this dispatch
        added = true;
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, b);
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"b began"}));
    director().queueTouchBegan(2, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"b began", "b began", "a began"}));
}

TEST_F(EventTest, AListenerRemovedDuringADispatchHearsNothingMore) {
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    RefPtr<EventListenerTouchOneByOne> la(listen(a, "a"));
    auto* lb = EventListenerTouchOneByOne::create();
    lb->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("b began");
        dispatcher()->removeEventListener(la.get());
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    tap();
    EXPECT_EQ(heard, (Heard{"b began"}));
    EXPECT_FALSE(la->isRegistered());
}

TEST_F(EventTest, PausedAndDisabledListenersHearNothing) {
    Node* board = Node::create();
    scene->addChild(board);
    Sprite* p = piece(board);
    EventListenerTouchOneByOne* l = listen(p, "p");
    board->pauseRecursive();
    tap();
    EXPECT_TRUE(heard.empty());
    board->resumeRecursive();
    l->setEnabled(false);
    tap();
    EXPECT_TRUE(heard.empty());
    l->setEnabled(true);
    tap();
    EXPECT_EQ(heard, (Heard{"p began", "p ended"}));
}

TEST_F(EventTest, ATouchThatEndsWhileItsListenerIsPausedIsLetGo) {
    Sprite* p = piece(scene);
    RefPtr<Touch> held;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        held = t;
        return true;
    };
    l->onTouchEnded = [this](Touch*, Event*) { heard.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, p);
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    EXPECT_TRUE(l->hasClaimed(held.get()));
    p->pause();
    director().queueTouchEnded(1, Vec2(100, 100));
    tick();
    p->resume();
    EXPECT_FALSE(l->hasClaimed(held.get()));
    EXPECT_TRUE(heard.empty());
    tap();
    EXPECT_EQ(heard, (Heard{"ended"}));

    // A listener let go mid-touch lets go of the touch too.
    RefPtr<EventListenerTouchOneByOne> keep(l);
    director().queueTouchBegan(2, Vec2(100, 100));
    tick();
    EXPECT_TRUE(l->hasClaimed(held.get()));
    dispatcher()->removeEventListener(l);
    EXPECT_FALSE(l->hasClaimed(held.get()));
}

TEST_F(EventTest, LeavingTheStageRemovesEveryListenerOfTheNodeAndBelow) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Sprite* p = piece(holder);
    listen(p, "p");
    listen(p, "p again");
    listen(holder, "holder");
    std::size_t before = dispatcher()->listenerCount();
    RefPtr<Node> keep(holder);
    holder->removeFromParentAndCleanup(false);
    EXPECT_EQ(dispatcher()->listenerCount(), before - 3);
    scene->addChild(holder);  // back on the stage, but the listeners are gone
    tap();
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventTest, CustomEventsCarryTheirDataToListenersOfTheirName) {
    int value = 42;
    std::vector<std::string> got;
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create(
            "event_option_music",
            [&](EventCustom* e) {
                got.push_back("music " + std::to_string(*static_cast<int*>(e->getUserData())));
            }),
        1);
    dispatcher()->addCustomEventListener("event_option_sound",
                                         [&](EventCustom*) { got.push_back("sound"); });
    dispatcher()->dispatchCustomEvent("event_option_music", &value);
    dispatcher()->dispatchCustomEvent("event_option_sound");
    dispatcher()->dispatchCustomEvent("event_nobody_hears");
    EXPECT_EQ(got, (std::vector<std::string>{"music 42", "sound"}));
    EXPECT_EQ(EventListenerCustom::create("", [](EventCustom*) {}), nullptr);
}

TEST_F(EventTest, AccelerometerAndBackKeyArriveOnTheNextTick) {
    std::vector<double> xs;
    int backs = 0;
    Node* n = Node::create();
    scene->addChild(n);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create(
            [&](const Acceleration& a, Event*) { xs.push_back(a.x); }),
        n);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { backs += k == KeyCode::Back; };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    director().queueAcceleration(0.5, -0.25, -1);
    director().queueAcceleration(0.75, 0, -1);
    director().queueKeyBack();
    EXPECT_TRUE(xs.empty());
    tick();
    EXPECT_EQ(xs, (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(backs, 1);
}

TEST_F(EventTest, AListenerWithoutItsHandlerIsRefused) {
    auto* l = EventListenerTouchOneByOne::create();  // no onTouchBegan
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    EXPECT_FALSE(l->isRegistered());
    auto* twice = EventListenerTouchOneByOne::create();
    twice->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithFixedPriority(twice, 1);
    std::size_t count = dispatcher()->listenerCount();
    dispatcher()->addEventListenerWithFixedPriority(twice, 2);
    EXPECT_EQ(dispatcher()->listenerCount(), count);
    EXPECT_EQ(twice->getFixedPriority(), 1);
}

TEST_F(EventTest, FixedPrioritiesKeepTheirOrderAsListenersComeAndGoBetweenEvents) {
    std::vector<std::string> got;
    auto custom = [&](const std::string& name) {
        return EventListenerCustom::create("ping",
                                           [&got, name](EventCustom*) { got.push_back(name); });
    };
    auto ping = [&] {
        got.clear();
        dispatcher()->dispatchCustomEvent("ping");
        return got;
    };
    RefPtr<EventListenerCustom> a(custom("a")), b(custom("b")), c(custom("c"));
    dispatcher()->addEventListenerWithFixedPriority(a.get(), 5);
    dispatcher()->addEventListenerWithFixedPriority(b.get(), 1);
    EXPECT_EQ(ping(), (Heard{"b", "a"}));

    // Added after a dispatch, a listener still takes its place by priority.
    dispatcher()->addEventListenerWithFixedPriority(c.get(), 3);
    dispatcher()->removeEventListener(b.get());
    EXPECT_EQ(ping(), (Heard{"c", "a"}));

    // Many that come and go between two events leave no trace.
    for (int i = 0; i < 40; ++i) {
        auto* passing = custom("passing");
        dispatcher()->addEventListenerWithFixedPriority(passing, 4);
        dispatcher()->removeEventListener(passing);
    }
    // A listener let go may be registered again, with a new priority; ties go by arrival.
    dispatcher()->addEventListenerWithFixedPriority(b.get(), 5);
    EXPECT_EQ(ping(), (Heard{"c", "a", "b"}));
    EXPECT_TRUE(dispatcher()->hasEventListener(EventCustom::listenerIdFor("ping")));
    dispatcher()->removeCustomEventListeners("ping");
    EXPECT_FALSE(dispatcher()->hasEventListener(EventCustom::listenerIdFor("ping")));
    EXPECT_TRUE(ping().empty());
}

TEST_F(EventTest, AHandlerThatSendsItsOwnEventAgainMeetsTheListenersAsTheyAreThen) {
    // "outer" adds "early" (asked before it) and sends the event again from inside; "early"
    // removes "last". The inner dispatch hears early and outer; the outer one never hears
    // early, which came during it, nor last, which went during it.
    std::vector<std::string> got;
    int depth = 0;
    RefPtr<EventListenerCustom> last(
        EventListenerCustom::create("ping", [&](EventCustom*) { got.push_back("last"); }));
    RefPtr<EventListenerCustom> early(EventListenerCustom::create("ping", [&](EventCustom*) {
        got.push_back("early");
        dispatcher()->removeEventListener(last.get());
    }));
    auto* outer = EventListenerCustom::create("ping", [&](EventCustom*) {
        got.push_back("outer");
        if (depth++ > 0) return;
        dispatcher()->addEventListenerWithFixedPriority(early.get(), 0);
        dispatcher()->dispatchCustomEvent("ping");
    });
    dispatcher()->addEventListenerWithFixedPriority(outer, 1);
    dispatcher()->addEventListenerWithFixedPriority(last.get(), 2);
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(got, (Heard{"outer", "early", "outer"}));
    got.clear();
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(got, (Heard{"early", "outer"}));
}

TEST_F(EventTest, NodesThatComeAndGoKeepTheDrawOrderOfTheirListeners) {
    // A node's listeners of another kind (keys here) take no part in a touch's order.
    auto keys = [&](Node* n) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [](KeyCode, Event*) {};
        dispatcher()->addEventListenerWithSceneGraphPriority(k, n);
    };
    Sprite* a = piece(scene, 0);
    Sprite* b = piece(scene, 1);
    keys(a);
    listen(a, "a", false);
    keys(b);
    listen(b, "b", false);
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"b began", "a began"}));

    // a goes and its place is taken by a new node drawn on top; a comes back in the middle.
    RefPtr<Node> keepA(a);
    a->removeFromParent();
    Sprite* c = piece(scene, 2);
    listen(c, "c", false);
    scene->addChild(a, 1);  // after b among equals: drawn over it
    listen(a, "a again", false);
    keys(c);
    heard.clear();
    director().queueTouchCancelled(1, Vec2(100, 100));
    director().queueTouchBegan(2, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"c began", "a again began", "b began"}));
}

TEST_F(EventTest, AListenerLetGoMayTakeAnotherNodeAndItsListenerWithIt) {
    // `helper` lives only in p's handler, and has a listener of its own: when p leaves the
    // stage, its listener's release frees helper, whose listener goes from inside that removal.
    std::size_t before = dispatcher()->listenerCount();
    Sprite* p = piece(scene);
    {
        RefPtr<Node> helper(Node::create());
        listen(helper.get(), "helper");
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [helper](Touch*, Event*) { return false; };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, p);
    }
    tick();  // the pool lets go of what was made: the dispatcher holds the listeners alone
    EXPECT_EQ(dispatcher()->listenerCount(), before + 2);
    p->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), before);
    // The slots freed on the way are taken again by new nodes.
    listen(piece(scene, 0), "a");
    listen(piece(scene, 1), "b");
    tap();
    EXPECT_EQ(heard, (Heard{"b began", "a began", "b ended", "a ended"}));
}

TEST_F(EventTest, EachTouchIsLetGoOnItsOwnAndWithItsListener) {
    // Two fingers on two listeners: the end of one touch leaves the other held by both, and a
    // listener freed mid-touch is not asked about the touch it held.
    Sprite* below = piece(scene, 0);
    Sprite* top = piece(scene, 1);
    listen(below, "below");
    RefPtr<EventListenerTouchOneByOne> topListener(listen(top, "top"));
    director().queueTouchBegan(1, Vec2(100, 100));
    director().queueTouchBegan(2, Vec2(100, 100));
    director().queueTouchEnded(1, Vec2(100, 100));
    director().queueTouchMoved(2, Vec2(110, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"top began", "below began", "top began", "below began", "top ended",
                            "below ended", "top moved", "below moved"}));
    heard.clear();
    dispatcher()->removeEventListener(topListener.get());
    topListener.reset();
    director().queueTouchMoved(2, Vec2(120, 100));
    director().queueTouchEnded(2, Vec2(120, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"below moved", "below ended"}));
    tap();  // nothing of the old touches is left over
    EXPECT_EQ(heard, (Heard{"below moved", "below ended", "below began", "below ended"}));
}

TEST_F(EventTest, ListenersDeepBelowPlainNodesTakeTheirPlaceInTheDrawOrder) {
    // Only plain nodes above "deep" and "deeper", and a plain branch beside them.
    Node* group = Node::create();
    scene->addChild(group, 1);
    Node* inner = Node::create();
    group->addChild(inner, -1);
    Sprite* bottom = piece(scene, 0);
    Sprite* top = piece(scene, 2);
    Sprite* deep = piece(group, 0);
    Sprite* deeper = piece(inner, 0);
    piece(piece(group, 3), 0);  // no listener anywhere in this branch
    listen(top, "top", false);
    listen(deeper, "deeper", false);
    listen(bottom, "bottom", false);
    listen(deep, "deep", false);
    director().queueTouchBegan(1, Vec2(100, 100));
    tick();
    EXPECT_EQ(heard, (Heard{"top began", "deep began", "deeper began", "bottom began"}));
}
