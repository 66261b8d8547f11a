// Actions: exact timing in ticks, what each one does to its node, and what happens when a step
// changes the tree or the node's own actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "support/SceneTest.h"

using namespace engine;
using scenetest::DirectorTest;

namespace {

// Ticks until the action is done (1-based), or -1 after `limit` ticks.
int ticksToFinish(DirectorTest* t, Node* node, Action* action, std::function<void()> tick,
                  int limit = 1000) {
    // A hold of the helper's own until it returns, whatever the node does with the action once it
    // is over.
    RefPtr<Action> keep(action);
    node->runAction(action);
    for (int i = 1; i <= limit; ++i) {
        tick();
        // Done means that the node has no running action left, so the node must come in with none.
        // Checked after the tick, which makes an action that ends at once count as 1.
        if (node->getNumberOfRunningActions() == 0) return i;
    }
    // No expected count is negative, so an action that never ends fails its case instead of
    // hanging the run.
    return -1;
}

}  // namespace

// Durations become whole ticks at 60 a second: 0.5 s is 30 and 0.3 s is 18. A sequence takes the
// sum of its steps, an instant step adds nothing to that sum, and an action made only of instants
// still needs one tick to run.
TEST_F(DirectorTest, ActionsEndOnTheTickTheirDurationRoundsTo) {
    struct Case {
        const char* name;
        // A factory rather than an action, so that each one is made just before it runs and not
        // while the earlier cases are still ticking.
        std::function<Action*()> make;
        int ticks;
    };
    const std::vector<Case> cases = {
        {"half a second", [] { return MoveBy::create(0.5f, Vec2(10, 0)); }, 30},
        {"0.3 s", [] { return DelayTime::create(0.3f); }, 18},
        {"one tick", [] { return FadeOut::create(1.0f / 60); }, 1},
        {"rounds to nearest", [] { return ScaleTo::create(0.108f, 2); }, 6},  // 6.48 ticks
        {"zero length acts on the first tick", [] { return MoveTo::create(0, Vec2(5, 5)); }, 1},
        {"call-back", [] { return CallFunc::create([] {}); }, 1},
        {"sequence of 0.5 s and 0.3 s",
         [] { return Sequence::create(MoveBy::create(0.5f, Vec2(1, 0)), DelayTime::create(0.3f)); },
         48},
        {"overlay pop-in",
         [] {
             // 6 + 12 + 12 + 9 + 9 ticks make 48, the same as 0.8 s taken in one piece.
             return Sequence::create({ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.2f, 0.95f),
                                      ScaleTo::create(0.2f, 1.02f), ScaleTo::create(0.15f, 0.98f),
                                      ScaleTo::create(0.15f, 1.0f)});
         },
         48},
        {"ready-go sign",
         [] {
             // 30 + 18 + 18 ticks make 66; the call-back shares the last tick of the second turn.
             return Sequence::create(RotateBy::create(0.5f, -45), DelayTime::create(0.3f),
                                     RotateBy::create(0.3f, 90), CallFunc::create([] {}));
         },
         66},
        {"instants around a delay",
         [] {
             // Neither call-back costs a tick: the first runs in the same tick as the delay's
             // first step, the second in the tick of its last.
             return Sequence::create(CallFunc::create([] {}), DelayTime::create(0.5f),
                                     CallFunc::create([] {}));
         },
         30},
        {"repeat three times", [] { return Repeat::create(DelayTime::create(0.25f), 3); }, 45},
    };
    Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, so no position, scale or action is left over from the one
        // before.
        Node* n = Node::create();
        scene->addChild(n);
        EXPECT_EQ(ticksToFinish(this, n, c.make(), [&] { tick(); }), c.ticks);
        n->removeFromParent();
    }
}

TEST_F(DirectorTest, ACallBackAfterAMoveRunsOnTheMovesLastTick) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    // Zero doubles as "not called yet", since the call-back can only store a frame number of 1 or
    // more here.
    uint64_t calledOn = 0;
    float xThen = 0;
    n->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(30, 0)), CallFunc::create([&] {
                                      calledOn = director().getTotalFrames();
                                      xThen = n->getPositionX();
                                  })));
    // The move covers 30 units in 30 ticks, one unit a tick, so after 29 it is one short of its
    // end and the call-back must still be waiting.
    tick(29);
    EXPECT_EQ(calledOn, 0u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 29);
    tick();
    EXPECT_EQ(calledOn, 30u);
    // The position was read inside the call-back, so this shows that the move had already made its
    // last step by then and not merely by the end of the tick.
    EXPECT_FLOAT_EQ(xThen, 30);
}

TEST_F(DirectorTest, AnActionRunFromInsideATickStartsOnTheNextTick) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    // Started on tick 3 by a call-back: its first step is tick 4, its last tick 33.
    n->runAction(Sequence::create(DelayTime::create(3.0f / 60), CallFunc::create([n] {
                                      n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
                                  })));
    // The delay uses up ticks 1 to 3 and the call-back runs within the third. If the new move were
    // stepped in that same tick, the position would already be 1.
    tick(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    tick();
    EXPECT_FLOAT_EQ(n->getPositionX(), 1);
    tick(29);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, MovesScalesTurnsAndFadesInterpolateEvenly) {
    Scene* scene = runScene();
    Node* n = Node::create();
    n->setPosition(Vec2(100, 100));
    n->setOpacity(255);
    scene->addChild(n);
    // Four actions share the node, each changing a different property, and all must advance side
    // by side. None replaces another.
    n->runAction(MoveTo::create(1, Vec2(160, 40)));
    n->runAction(ScaleTo::create(1, 3, 0.5f));
    n->runAction(RotateBy::create(1, 90));
    n->runAction(FadeOut::create(1));
    // Half of the 60 ticks: x is halfway from 100 to 160, y from 100 to 40, and the two scales
    // from 1 to 3 and from 1 to 0.5.
    tick(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 130);
    EXPECT_FLOAT_EQ(n->getPositionY(), 70);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(n->getRotation(), 45);
    // Half of 255 is 127.5, which has no exact whole value, hence the tolerance of one.
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    tick(30);
    EXPECT_EQ(n->getPosition(), Vec2(160, 40));
    EXPECT_FLOAT_EQ(n->getScaleX(), 3);
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, JumpToFollowsParabolasOfTheGivenHeight) {
    Scene* scene = runScene();
    Node* one = Node::create();
    Node* two = Node::create();
    scene->addChild(one);
    scene->addChild(two);
    // The height of a hop is added to the straight line from start to target. The first node makes
    // one hop in 30 ticks; the second makes two of 30 ticks each while its line climbs 100 in 60.
    one->runAction(JumpTo::create(0.5f, Vec2(60, 0), 50, 1));
    two->runAction(JumpTo::create(1.0f, Vec2(0, 100), 20, 2));
    tick(15);  // half way: the top of the single hop, and of the first of two
    EXPECT_FLOAT_EQ(one->getPositionX(), 30);
    EXPECT_FLOAT_EQ(one->getPositionY(), 50);
    EXPECT_NEAR(two->getPositionY(), 25 + 20, 1e-3);
    tick(15);
    EXPECT_EQ(one->getPosition(), Vec2(60, 0));
    EXPECT_NEAR(two->getPositionY(), 50, 1e-3);  // between the hops: on the line
    // Tick 45 is the middle of the second hop: three quarters along the line, 75, plus the full
    // height of 20.
    tick(15);
    EXPECT_NEAR(two->getPositionY(), 75 + 20, 1e-3);
    tick(15);
    EXPECT_EQ(two->getPosition(), Vec2(0, 100));
}

// One breath is 60 ticks up to 1.1 and 60 back down to 1.0, so the period is 120 ticks. A single
// tick lost or gained at each restart would show up as drift after three rounds.
TEST_F(DirectorTest, RepeatForeverKeepsAnExactPeriodAndClonesRunApart) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // The start screen's breathing buttons.
    Action* breathe = RepeatForever::create(
        Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f)));
    a->runAction(breathe);
    tick(30);
    // Cloned while the original is halfway up. The copy must not inherit that progress, or it
    // would be 30 ticks ahead at the final check.
    b->runAction(breathe->clone());
    // Every round is 120 ticks long and begins with the first node 30 ticks into its breath, so
    // the checks fall on its ticks 60 and 120, the top and the bottom.
    for (int round = 0; round < 3; ++round) {
        tick(30);
        EXPECT_FLOAT_EQ(a->getScale(), 1.1f);
        tick(60);
        EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
        tick(30);
    }
    // 390 ticks for the first, 360 for the copy started 30 ticks later.
    EXPECT_NEAR(a->getScale(), 1.05f, 1e-4);
    // 360 is three whole periods, so the copy is back at 1.0, while the first node, at 390, is 30
    // ticks into its fourth and halfway up.
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
}

namespace {

// A node that counts its live instances, which lets a test see the moment of destruction without
// touching a pointer that may be dead. The count is static, so a test sets it to zero before it
// makes any.
class Counted : public Node {
public:
    static int alive;
    static Counted* create() { return engine::create<Counted>(); }
    Counted() { ++alive; }

protected:
    // Not public, so outside code cannot delete one directly or put one on the stack; it goes when
    // its last reference does.
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

}  // namespace

TEST_F(DirectorTest, RemoveSelfEndsTheNodeAndItsOtherActions) {
    Scene* scene = runScene();
    Counted::alive = 0;
    Counted* n = Counted::create();
    scene->addChild(n);
    n->runAction(
        Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.2f), RemoveSelf::create()));
    n->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    // Delay and fade take 12 ticks each, and the removal falls on tick 24 together with the fade's
    // last step. After 23 the node has to be there still.
    tick(23);
    EXPECT_EQ(Counted::alive, 1);
    tick();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Destroyed by the end of the very tick that removed it, although its own sequence asked for
    // that in the middle of a step. From here on `n` must not be used.
    EXPECT_EQ(Counted::alive, 0);
    // The endless turn has to go with its node; these ticks would step it on freed memory if it
    // were still listed.
    tick(5);
}

TEST_F(DirectorTest, ACallBackMayStopEveryActionOfItsNode) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    int after = 0;
    // Both call-backs are instants and would run in the same tick. Stopping everything from the
    // first must therefore cut its own sequence short as well as the move that was started after
    // it.
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; })));
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    tick(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // The move is stepped after the sequence, so it is stopped before its first step and the node
    // stays where it was.
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
}

TEST_F(DirectorTest, ACallBackMayDropTheLastHoldOnItsOwnAction) {
    Node* n = Node::create();
    std::string seen;
    RefPtr<CallFunc> call;
    std::string word = "still here";
    // `call` is captured by reference so that the reset acts on the test's own hold; a copy inside
    // the function would keep the action alive. `word` is captured by value, so it lives in the
    // function's own state and is still read after the reset.
    call = CallFunc::create([&call, &seen, word] {
        call.reset();
        seen = word;  // the call-back's own state, after its action has gone
    });
    AutoreleasePool::instance().drain();  // `call` is now the only hold
    call->startWithTarget(n);
    // Stepped by hand instead of through a node's list of running actions, so that no other hold
    // comes into play.
    call->step();
    EXPECT_FALSE(call);
    EXPECT_EQ(seen, "still here");
}

// A call-back lives inside its action: a clone carries a copy of everything it captured, and an
// empty function is a step that calls nothing.
TEST_F(DirectorTest, ACallBacksClonesCarryWhatItCapturedAndAnEmptyOneCallsNothing) {
    Scene* scene = runScene();
    std::vector<std::string> calls;
    // Too long for the string's internal buffer, so its text is on the heap and a clone needs a
    // real copy, not just the same bytes.
    const std::string name = "a name longer than any small-string buffer";
    int a = 1, b = 2;  // not constants, so they are captured
    // The results go through a reference to one shared vector, while the name and the two numbers
    // are copied along with the function.
    RefPtr<CallFunc> original =
        CallFunc::create([&calls, name, a, b] { calls.push_back(name + std::to_string(a + b)); });
    std::function<void()> empty;
    Node* nodes[] = {Node::create(), Node::create(), Node::create()};
    Action* steps[] = {original->clone(), original.get(), CallFunc::create(empty)};
    for (int i = 0; i < 3; ++i) {
        scene->addChild(nodes[i]);
        nodes[i]->runAction(steps[i]);
    }
    // The test gives up its hold before the tick, so the running original has to be kept alive by
    // others.
    original = nullptr;
    tick(1);
    // One entry from the clone and one from the original, each ending in 1 + 2 = 3. The empty
    // function adds nothing, yet its action ends like the others.
    EXPECT_EQ(calls, std::vector<std::string>(2, name + "3"));
    for (Node* n : nodes) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, StoppingByTagAndByActionLeavesTheOthers) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    Action* move = n->runAction(MoveBy::create(1, Vec2(60, 0)));
    Action* turn = RotateBy::create(1, 60);
    turn->setTag(7);
    n->runAction(turn);
    n->runAction(ScaleTo::create(1, 2));
    // The very object that was passed in, not a copy of it.
    EXPECT_EQ(n->getActionByTag(7), turn);
    tick(10);
    n->stopActionByTag(7);
    n->stopAction(move);
    // After these two stops only the scaling is left. A stopped action leaves its property where
    // it was and does not put it back.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    tick(10);
    // Both moved one unit a tick for ten ticks and then stood still, while the scale has had all
    // 20 of its 60 ticks.
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_FLOAT_EQ(n->getRotation(), 10);
    EXPECT_NEAR(n->getScale(), 1 + 20.0f / 60, 1e-5);
}

// Pausing must reach three kinds of work below the board: an action, a timer and a per-tick
// update. Each is counted in ticks that really ran, so the 100 paused ones must leave no trace.
TEST_F(DirectorTest, PausedSubtreeStopsAndGoesOnFromWhereItWas) {
    Scene* scene = runScene();
    Node* board = Node::create();
    Node* piece = Node::create();
    board->addChild(piece);
    scene->addChild(board);
    // Counts its per-tick updates. It sits two levels below the board, so it also shows how deep
    // the pause reaches.
    struct Ticker : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* ticker = engine::create<Ticker>();
    piece->addChild(ticker);
    ticker->scheduleUpdate();
    int fired = 0;
    piece->runAction(MoveBy::create(1, Vec2(60, 0)));
    piece->scheduleOnce([&](float) { ++fired; }, 0.5f, "half");

    tick(20);
    board->pauseRecursive();
    EXPECT_TRUE(piece->isPaused());
    tick(100);
    EXPECT_FLOAT_EQ(piece->getPositionX(), 20);
    EXPECT_EQ(ticker->updates, 20);
    EXPECT_EQ(fired, 0);
    // Something added to a paused board (the pause overlay) runs.
    Node* overlay = Node::create();
    board->addChild(overlay);
    // The pause applies to the nodes that are there when it is called, not to children added
    // later.
    overlay->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    tick(30);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), 30);

    board->resumeRecursive();
    // The timer needs 30 ticks and had 20 before the pause, so nine more are one too few and the
    // tenth fires it.
    tick(9);
    EXPECT_EQ(fired, 0);
    tick();
    EXPECT_EQ(fired, 1);  // 20 + 10 running ticks
    EXPECT_EQ(ticker->updates, 30);
    tick(30);
    EXPECT_FLOAT_EQ(piece->getPositionX(), 60);
}

TEST_F(DirectorTest, AnimateShowsEachFrameForItsTicks) {
    // Twelve pixels wide, cut into three frames of four by four that start at x = 0, 4 and 8.
    Texture* sheet = scenetest::makeTexture(12, 4, Color4B{255, 255, 255, 255});
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::create(sheet, Rect(float(4 * i), 0, 4, 4)));
    Scene* scene = runScene();
    // Starts on the last frame, so the very first tick has to change the picture for the record to
    // begin with frame 0.
    Sprite* s = Sprite::createWithSpriteFrame(frames[2]);
    scene->addChild(s);
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f, 2);  // 6 ticks a frame
    s->runAction(Animate::create(anim));
    std::vector<int> shown;
    // 3 frames of 6 ticks, shown twice, make 36. A tick that showed none of the three would add no
    // entry and leave the list too short.
    for (int i = 0; i < 36; ++i) {
        tick();
        for (int k = 0; k < 3; ++k)
            if (s->getSpriteFrame() == frames[std::size_t(k)]) shown.push_back(k);
    }
    std::vector<int> expected;
    for (int loop = 0; loop < 2; ++loop)
        for (int k = 0; k < 3; ++k)
            for (int t = 0; t < 6; ++t) expected.push_back(k);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getSpriteFrame(), frames[2]);  // stays on the last frame
}

TEST_F(DirectorTest, AnActionRunsOnOneNodeAtATime) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // Held by the test, so that the same object is still there to be run a second time.
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(30, 0)));
    a->runAction(move.get());
    b->runAction(move.get());  // refused: it would step twice a tick
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    tick(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0);
    // Once it is over it may run again, elsewhere, from the start.
    b->runAction(move.get());
    tick(30);
    EXPECT_FLOAT_EQ(b->getPositionX(), 30);
}

namespace {

// An action with a body of N bytes stamped with its own number, to see that no two live actions
// share memory whatever their sizes and however they come and go.
template <std::size_t N>
class Stamped : public ActionInstant {
public:
    // Fills the whole body with one value, so a single byte written by an overlapping neighbour
    // with another number is enough to show.
    explicit Stamped(unsigned char id) { std::fill(std::begin(body_), std::end(body_), id); }
    bool intact(unsigned char id) const {
        return std::all_of(std::begin(body_), std::end(body_),
                           [id](unsigned char b) { return b == id; });
    }
    void execute() override {}
    // Any byte of an intact body gives the number; the first exists for every size.
    Action* clone() const override { return new Stamped(body_[0]); }

private:
    unsigned char body_[N];
};

// An action together with its number and a check that knows its size, so that actions of different
// sizes can share one list.
struct Made {
    RefPtr<Action> action;
    unsigned char id;
    std::function<bool(const Action*, unsigned char)> intact;
};

template <std::size_t N>
Made make(unsigned char id) {
    // The RefPtr takes over the reference that the new object starts with, so resetting it later
    // is enough to give the block back. The cast in the check is valid because the same N made the
    // object.
    return {RefPtr<Action>::adopt(new Stamped<N>(id)), id, [](const Action* a, unsigned char i) {
                return static_cast<const Stamped<N>*>(a)->intact(i);
            }};
}

}  // namespace

TEST(ActionMemory, ActionsOfEverySizeKeepTheirOwnBlocksAsTheyComeAndGo) {
    // Sizes across the pooled classes and past the largest, so some come from the heap.
    const std::function<Made(unsigned char)> makers[] = {make<1>, make<24>, make<100>, make<200>,
                                                         make<ActionPool::kLargestBlock + 8>};
    std::vector<Made> live;
    unsigned char next = 1;
    auto add = [&](int count) {
        // Numbers run from 1 to 255 and then start again at 1, leaving out 0 so that zeroed memory
        // never passes for a stamp. The first 400 actions end on 145, and the next batch goes on
        // from 146.
        for (int i = 0; i < count; ++i, next = next == 255 ? 1 : next + 1)
            live.push_back(makers[std::size_t(i) % std::size(makers)](next));
    };
    auto allIntact = [&] {
        return std::all_of(live.begin(), live.end(),
                           [](const Made& m) { return m.intact(m.action.get(), m.id); });
    };
    add(400);  // more than a slab of each size
    ASSERT_TRUE(allIntact());
    // Drop every other one, so freed blocks are handed out again between live ones.
    for (std::size_t i = 0; i < live.size(); i += 2) live[i].action.reset();
    // The emptied entries have to go before the next check, which looks inside the action of every
    // entry.
    std::erase_if(live, [](const Made& m) { return !m.action; });
    // 200 old actions and 400 new ones are now alive together. Checking them all catches a reused
    // block that overlaps an old one, whichever of the two was damaged.
    add(400);
    EXPECT_TRUE(allIntact());
}
