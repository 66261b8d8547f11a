// The node tree: geometry, draw order, opacity, lifecycle and removal; sprites as quads of real
// textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Sprite.h"
#include "support/SceneTest.h"

using namespace engine;
using scenetest::DirectorTest;

namespace {

// Compares with a tolerance of 0.001 design units, since rotated and scaled boxes come out of
// float arithmetic and rarely match exactly. Position and size are checked apart, so a failure
// shows which of the two is off.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

void expectVec(Vec2 v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
}

// One row of the bounding box table. With `layer` set the node is a Layer that keeps the size it
// was created with; otherwise it is a plain 100 x 50 node.
struct BoxCase {
    const char* name;
    bool layer;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    Rect expected;
};

}  // namespace

TEST_F(DirectorTest, BoundingBoxFollowsAnchorScaleAndClockwiseRotation) {
    // The expected boxes can be worked out by hand. Centred: 200 - 0.5 * 100 = 150 and 300 - 0.5 *
    // 50 = 275. A quarter turn swaps the sides to 50 x 100 around the same anchor point, giving
    // 175 and 250. With uneven scale the width is 50 and the anchor is the right edge, so the box
    // runs from -50 to 0.
    const BoxCase cases[] = {
        {"centred", false, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled about the anchor", false, {0.5f, 0.5f}, {200, 300}, 2, 2, 0, {100, 250, 200, 100}},
        {"quarter turn about the centre",
         false,
         {0.5f, 0.5f},
         {200, 300},
         1,
         1,
         90,
         {175, 250, 50, 100}},
        // Clockwise in y-up space: the +x edge swings down below the anchor.
        {"quarter turn about the corner", false, {0, 0}, {200, 300}, 1, 1, 90, {200, 200, 50, 100}},
        {"counter-clockwise is negative",
         false,
         {0, 0},
         {200, 300},
         1,
         1,
         -90,
         {150, 300, 50, 100}},
        {"mirrored", false, {0, 0}, {200, 300}, -1, 1, 0, {100, 300, 100, 50}},
        {"uneven scale", false, {1, 0}, {0, 0}, 0.5f, 3, 0, {-50, 0, 50, 150}},
        // A layer's position is its corner whatever the anchor; it scales about the middle.
        {"layer at the origin", true, {0.5f, 0.5f}, {0, 0}, 1, 1, 0, {0, 0, 720, 1280}},
        {"layer moved", true, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {10, 20, 720, 1280}},
        {"layer at half size", true, {0.5f, 0.5f}, {0, 0}, 0.5f, 0.5f, 0, {180, 320, 360, 640}},
        {"layer turned half round", true, {0.5f, 0.5f}, {0, 0}, 1, 1, 180, {0, 0, 720, 1280}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = c.layer ? Layer::create() : Node::create();
        // A layer is left unsized on purpose: the 720 x 1280 in its rows also checks the size it
        // gives itself.
        if (!c.layer) n->setContentSize(Size(100, 50));
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y,
                   c.expected.size.width, c.expected.size.height);
    }
}

// Checks the conversion through two levels, where the parent adds an offset and a scale and the
// child adds an anchor and a turn. The first points are worked out by hand, the later ones go out
// to the world and back.
TEST_F(DirectorTest, WorldAndNodeSpaceConvertBothWays) {
    Node* root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 100));
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(10, 10));
    child->setRotation(90);
    root->addChild(parent);
    parent->addChild(child);

    // The child's centre sits at its position in the parent, so at 100 + 2 * 10 in the world.
    expectVec(child->convertToWorldSpace(Vec2(10, 10)), 120, 120);
    // One unit along the child's x turns clockwise to point down, doubled by the parent.
    expectVec(child->convertToWorldSpace(Vec2(11, 10)), 120, 118);
    // The last point lies outside the child's 20 x 20 box: conversion is plain geometry and is not
    // limited to the node's area.
    for (Vec2 p : {Vec2(0, 0), Vec2(5, 7), Vec2(-30, 12.5f)}) {
        Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        expectVec(back, p.x, p.y);
    }
    expectVec(parent->convertToNodeSpace(Vec2(100, 100)), 0, 0);
}

namespace {

// root > parent > child, with a spare root to move the parent under.
struct Chain {
    // The chain holds its own reference to each node, so a change may take the parent off the tree
    // without freeing it, and `answers` can still be asked afterwards.
    RefPtr<Node> root, other, parent, child;
    static Chain make() {
        Chain c{Node::create(), Node::create(), Node::create(), Node::create()};
        c.root->setPosition(Vec2(100, 100));
        c.other->setPosition(Vec2(-40, 300));
        // The spare root is turned as well as moved, so a parent hung under it gets a different
        // direction and not just a different offset.
        c.other->setRotation(30);
        c.parent->setContentSize(Size(50, 40));
        c.parent->setPosition(Vec2(10, 20));
        c.parent->setScale(2);
        c.child->setContentSize(Size(20, 20));
        c.child->setAnchorPoint(Vec2(0.5f, 0.5f));
        c.child->setPosition(Vec2(10, 10));
        c.child->setRotation(90);
        c.root->addChild(c.parent.get());
        c.parent->addChild(c.child.get());
        return c;
    }
    // Every conversion the tree answers, through the child and through the parent.
    std::vector<Vec2> answers() const {
        // Both directions are asked at both levels, and through the transforms as well as the
        // point conversions, so a change has to reach each of these routes. The order is fixed
        // because the caller compares the lists index by index.
        return {child->convertToWorldSpace(Vec2(3, 4)),
                child->convertToNodeSpace(Vec2(90, 70)),
                parent->convertToWorldSpace(Vec2(-5, 8)),
                parent->convertToNodeSpace(Vec2(1, 2)),
                child->getNodeToWorldTransform().apply(Vec2(7, 7)),
                child->getWorldToNodeTransform().apply(Vec2(7, 7))};
    }
};

}  // namespace

// Applies each change to two equal chains, one that has already answered and one that has not.
// Anything remembered from before the change would show up as a difference between them, so no
// expected numbers need to be worked out for the table.
TEST_F(DirectorTest, WorldConversionsFollowAChangeAnywhereAboveThem) {
    struct Change {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything; all
        // they change comes in through the chain.
        void (*apply)(Chain&);
    };
    const Change changes[] = {
        {"root moved", [](Chain& c) { c.root->setPosition(Vec2(-60, 5)); }},
        {"root turned", [](Chain& c) { c.root->setRotation(45); }},
        {"root scaled", [](Chain& c) { c.root->setScale(0.5f); }},
        {"parent stretched in x", [](Chain& c) { c.parent->setScaleX(3); }},
        {"parent stretched in y", [](Chain& c) { c.parent->setScaleY(-1); }},
        {"parent anchored elsewhere", [](Chain& c) { c.parent->setAnchorPoint(Vec2(1, 0.5f)); }},
        {"parent resized about its anchor",
         [](Chain& c) {
             // The anchor has to be away from zero for the size to matter. The parent's corner
             // lies at position minus scale * anchor * size, so in x the resize moves it from 10 -
             // 2 * 25 = -40 to 10 - 2 * 5 = 0.
             c.parent->setAnchorPoint(Vec2(0.5f, 0.5f));
             c.parent->setContentSize(Size(10, 90));
         }},
        {"parent placed by its corner",
         [](Chain& c) {
             // With a zero anchor the corner and the anchor point are the same, and the flag on
             // the next line would change nothing.
             c.parent->setAnchorPoint(Vec2(0.5f, 0.5f));
             c.parent->setIgnoreAnchorPointForPosition(true);
         }},
        {"child moved", [](Chain& c) { c.child->setPosition(Vec2(-3, 0)); }},
        {"parent moved to another root",
         [](Chain& c) {
             // The parent leaves its old root before it joins the new one; between the two calls
             // the chain's reference keeps it alive.
             c.parent->removeFromParent();
             c.other->addChild(c.parent.get());
         }},
        {"parent taken off the tree", [](Chain& c) { c.parent->removeFromParent(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Chain asked = Chain::make();
        asked.answers();  // what a stale answer would be taken from
        change.apply(asked);
        // Built after the first chain was changed and never asked before its own change, so its
        // answers come from the final state alone.
        Chain fresh = Chain::make();
        change.apply(fresh);
        const std::vector<Vec2> got = asked.answers(), want = fresh.answers();
        for (std::size_t i = 0; i < want.size(); ++i) expectVec(got[i], want[i].x, want[i].y);
    }
}

// The child is held here, while the parent is left to the pool, so the tick destroys the parent
// and the child stays. The child must then drop both its parent pointer and the world position it
// worked out through it: 100 + 10 before, 10 after.
TEST_F(DirectorTest, AChildOutlivingItsParentConvertsByItsOwnTransform) {
    RefPtr<Node> child = Node::create();
    child->setPosition(Vec2(10, 10));
    Node* parent = Node::create();  // held by the pool alone: gone at the end of the tick
    parent->setPosition(Vec2(100, 100));
    parent->addChild(child.get());
    expectVec(child->convertToWorldSpace(Vec2(0, 0)), 110, 110);
    tick();
    // The parent's memory is gone by now, so a pointer left in the child would be followed by the
    // conversions below.
    EXPECT_EQ(child->getParent(), nullptr);
    expectVec(child->convertToWorldSpace(Vec2(0, 0)), 10, 10);
    expectVec(child->convertToNodeSpace(Vec2(0, 0)), -10, -10);
}

TEST_F(DirectorTest, EqualZKeepsTheOrderOfAddingAndAZChangeIsANewArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    Node* e = Node::create();
    parent->addChild(a, 0);
    parent->addChild(b, 0);
    parent->addChild(c, -1);
    parent->addChild(d, 1);
    parent->addChild(e, 0);
    // Reads the child list afresh at each call. No tick or draw runs between a change and the next
    // reading, so the list has to be in order as soon as the change returns.
    auto order = [&] {
        std::vector<Node*> v;
        for (auto& k : parent->getChildren()) v.push_back(k.get());
        return v;
    };
    EXPECT_EQ(order(), (std::vector<Node*>{c, a, b, e, d}));
    // The value is the same as before, yet the call counts: `a` goes behind `b` and `e`, the
    // others at zero. Code that sets an unchanged z can therefore alter what is drawn on top.
    a->setLocalZOrder(0);
    EXPECT_EQ(order(), (std::vector<Node*>{c, b, e, a, d}));
    d->setLocalZOrder(-5);
    EXPECT_EQ(order(), (std::vector<Node*>{d, c, b, e, a}));
}

// Children with negative z come before their parent, the rest after it, and a sibling waits for
// the whole subtree. The two at -1 keep their adding order, which gives 3, 4, then the parent 1,
// then 2 and 5, and last 6.
TEST_F(DirectorTest, DrawOrderPutsNegativeChildrenUnderTheirParent) {
    Scene* scene = runScene();
    Texture* tex = scenetest::makeTexture(4, 4, Color4B{255, 255, 255, 255});
    // The id travels in the red channel of the sprite's colour, so the vertices of the draw list
    // tell which sprite they came from.
    auto make = [&](uint8_t id) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setColor(Color3B{id, 0, 0});
        return s;
    };
    Sprite* parent = make(1);
    parent->addChild(make(2), 0);
    parent->addChild(make(3), -1);
    parent->addChild(make(4), -1);
    parent->addChild(make(5), 2);
    scene->addChild(parent);
    scene->addChild(make(6));
    DrawList list = draw();
    std::vector<int> ids;
    // A sprite adds four vertices, all in its colour, so reading one in four gives one id per
    // sprite.
    for (std::size_t i = 0; i < list.vertices().size(); i += 4)
        ids.push_back(list.vertices()[i].color.r);
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 1, 2, 5, 6}));
}

TEST_F(DirectorTest, OpacityCascadesOnlyFromParentsThatAskForIt) {
    struct Case {
        const char* name;
        uint8_t parent;
        bool cascade;
        uint8_t child;
        uint8_t expected;
    };
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, which is stored as 64.
    // Without cascading the child's own value stands, whatever the parent has.
    const Case cases[] = {
        {"cascading", 128, true, 255, 128},
        {"not cascading", 128, false, 255, 255},
        {"both halved", 128, true, 128, 64},
        {"parent invisible by opacity", 0, true, 255, 0},
    };
    Scene* scene = runScene();
    Texture* tex = scenetest::makeTexture(2, 2, Color4B{255, 255, 255, 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setOpacity(c.parent);
        parent->setCascadeOpacityEnabled(c.cascade);
        Sprite* child = Sprite::createWithTexture(tex);
        child->setOpacity(c.child);
        child->setColor(Color3B{10, 20, 30});
        parent->addChild(child);
        scene->addChild(parent);
        EXPECT_EQ(child->getDisplayedOpacity(), c.expected);
        DrawList list = draw();
        // A sprite with a displayed opacity of zero adds no quad at all, rather than a transparent
        // one.
        if (c.expected == 0) {
            EXPECT_TRUE(list.vertices().empty());
        } else {
            ASSERT_EQ(list.vertices().size(), 4u);
            // The displayed opacity goes into alpha alone; red, green and blue stay as set and are
            // not multiplied by it.
            EXPECT_EQ(list.vertices()[0].color, (Color4B{10, 20, 30, c.expected}));
        }
        // The scene is shared by the cases, so the node of this one must go before the next draw
        // is counted.
        scene->removeAllChildren();
    }
}

TEST_F(DirectorTest, InvisibleNodesDrawNothingBelowThem) {
    Scene* scene = runScene();
    Texture* tex = scenetest::makeTexture(2, 2, Color4B{255, 255, 255, 255});
    Node* holder = Node::create();
    holder->addChild(Sprite::createWithTexture(tex));
    scene->addChild(holder);
    scene->addChild(Sprite::createWithTexture(tex));
    // Two triangles for each of the two sprites. Hiding the holder takes away the pair of the
    // sprite below it, though that sprite is itself still visible.
    EXPECT_EQ(draw().triangleCount(), 4u);
    holder->setVisible(false);
    EXPECT_EQ(draw().triangleCount(), 2u);
}

// The child is drawn into the grid's target, and the target is then drawn as a mesh. A 2 x 2 grid
// has 3 x 3 = 9 vertices and 4 cells of two triangles, so 24 indices. Moving a vertex bends the
// picture because its texture point stays where it was.
TEST_F(DirectorTest, GridMeshDrawsTheBentVerticesWithTheirRestTexturePoints) {
    Scene* scene = runScene();
    NodeGrid* grid = NodeGrid::create();
    grid->addChild(Sprite::createWithTexture(scenetest::makeTexture(2, 2, Color4B{})));
    scene->addChild(grid);
    grid->setGridSize(2, 2);
    // The last nine vertices and twenty-four indices of a frame are the mesh's.
    auto mesh = [](const DrawList& list, int k) { return list.vertices().end()[k - 9]; };
    for (int frame = 0; frame < 2; ++frame) {  // drawn again unchanged, the mesh is the same
        DrawList list = draw();
        ASSERT_EQ(list.commands().back().texture, grid->getTarget());
        ASSERT_EQ(list.commands().back().indexCount, 24u);
        // Indices count from the start of the whole list, not of the mesh, so they are compared
        // relative to its first vertex. The step from 1 to 3 across the cell shows that vertices
        // are stored in lines of three.
        const uint32_t base = uint32_t(list.vertices().size() - 9);
        const std::vector<uint32_t> firstCell(list.indices().end() - 24, list.indices().end() - 18);
        EXPECT_EQ(firstCell,
                  (std::vector<uint32_t>{base, base + 1, base + 3, base + 3, base + 1, base + 4}));
        EXPECT_EQ(mesh(list, 4).pos, Vec2(kDesignWidth / 2, kDesignHeight / 2));
        EXPECT_EQ(mesh(list, 4).uv, Vec2(0.5f, 0.5f));
        // Texture points run downwards from the top of the picture while positions run upwards, so
        // the top right corner has v = 0.
        EXPECT_EQ(mesh(list, 8).uv, Vec2(1, 0));
    }

    // Grid point (1, 1) is number 1 * 3 + 1 = 4 in the mesh.
    grid->setVertex(1, 1, Vec2(100, 200));
    DrawList bent = draw();
    EXPECT_EQ(mesh(bent, 4).pos, Vec2(100, 200));
    EXPECT_EQ(mesh(bent, 4).uv, Vec2(0.5f, 0.5f));  // the picture stays, the vertex moves

    // A new rectangle puts every vertex at its new rest, with the texture point under it.
    grid->setGridRect(Rect(0, 0, kDesignWidth / 2, kDesignHeight / 2));
    // The bend to (100, 200) is lost with the new rectangle. The middle now rests at (180, 320),
    // which gives u = 180 / 720 = 0.25 and v = 1 - 320 / 1280 = 0.75.
    DrawList moved = draw();
    EXPECT_EQ(mesh(moved, 4).pos, Vec2(kDesignWidth / 4, kDesignHeight / 4));
    EXPECT_EQ(mesh(moved, 4).uv, Vec2(0.25f, 0.75f));
    EXPECT_EQ(mesh(moved, 8).uv, Vec2(0.5f, 0.5f));

    grid->clearGrid();
    EXPECT_EQ(draw().commands().size(), 1u);  // the child alone, drawn directly
}

TEST_F(DirectorTest, ChildByTagAnswersTheFirstMatch) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 5, 66666);
    parent->addChild(second, 0, 66666);
    // Child order puts `second` first (lower z): the first match in child order.
    EXPECT_EQ(parent->getChildByTag(66666), second);
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    EXPECT_EQ(Node::create()->getTag(), -1);
    // Takes away one match, not all with that tag: `second` goes, and the same lookup then finds
    // `first`.
    parent->removeChildByTag(66666);
    EXPECT_EQ(parent->getChildByTag(66666), first);
}

namespace {

// Writes each notification into a shared log, with the node's name.
class Recorder : public Node {
public:
    // The log is borrowed and must outlive the last notification the node gets. It is set before
    // `init` runs, since the overrides write to it without checking for null.
    static Recorder* create(std::string name, std::vector<std::string>* log) {
        return createWith<Recorder>([&](Recorder& r) {
            r.setName(std::move(name));
            r.log_ = log;
            return r.init();
        });
    }
    // The base call comes first and passes the notification on to the children, so their lines are
    // logged before this node's own. The orders the tests expect rely on this in all four
    // overrides.
    void onEnter() override {
        Node::onEnter();
        log_->push_back(getName() + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(getName() + " finish");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(getName() + " exitStart");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(getName() + " exit");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

// The subtree is built off the stage, where nothing is logged, and then added whole. Each
// notification goes through the entire subtree, child before parent, before the next one starts,
// both on entering and on leaving.
TEST_F(DirectorTest, NodeAddedToARunningSceneEntersAndFinishesAtOnce) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    Recorder* parent = Recorder::create("p", &log);
    parent->addChild(Recorder::create("c", &log));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"c enter", "p enter", "c finish", "p finish"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(parent->getChildren()[0]->getScene(), scene);

    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"c exitStart", "p exitStart", "c exit", "p exit"}));
    // The parent can still be asked after its removal because no tick has passed since it was
    // made, so the pool still holds it.
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);
}

// Puts the nodes back on the stage after the removal, because actions and timers that were merely
// paused would carry on there and those that were stopped do not.
TEST_F(DirectorTest, RemovalWithCleanupStopsActionsAndTimersOfTheWholeSubtree) {
    Scene* scene = runScene();
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent.get());
    int fired = 0;
    parent->runAction(MoveBy::create(1, Vec2(60, 0)));
    child->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    // Due after 30 ticks, since a tick is a sixtieth of a second: the removal after 10 comes
    // before it, and the 60 ticks after the return would be more than enough for it to fire.
    child->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");

    tick(10);
    parent->removeFromParent();  // with cleanup
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("later"));
    scene->addChild(parent.get());
    tick(60);
    EXPECT_EQ(fired, 0);
    // The move covers 60 units in 60 ticks, so it stood at 10 when it was stopped; had it
    // survived, it would have gone on to 60.
    EXPECT_FLOAT_EQ(parent->getPositionX(), 10);
}

// The counterpart of removal with cleanup: the move is paused with 10 of its 60 ticks done, and
// the 50 ticks after the return complete it. Time spent off the stage does not count towards its
// duration.
TEST_F(DirectorTest, RemovalWithoutCleanupKeepsActionsWaitingUntilReadded) {
    Scene* scene = runScene();
    RefPtr<Node> n(Node::create());
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    tick(10);
    n->removeFromParentAndCleanup(false);
    tick(20);  // off the stage: nothing moves
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    scene->addChild(n.get());
    tick(50);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    // An action that has run its full time is dropped from the node, so none is left to count.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A node removed without cleanup leaves its action, timer and update waiting in the runners. They
// hold no reference to it, so it can be freed in that state, and its end must take their entries
// away.
TEST_F(DirectorTest, ANodeFreedOffTheStageLeavesNothingWithTheRunners) {
    Scene* scene = runScene();
    Scheduler& scheduler = *director().getScheduler();
    // Counts are compared with these starting values, as the running scene may have entries of its
    // own.
    const std::size_t timersBefore = scheduler.timerCount();
    const std::size_t updatesBefore = scheduler.updateCount();
    int fired = 0;
    {
        RefPtr<Node> n(Node::create());
        scene->addChild(n.get());
        n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        // An interval of zero fires on each tick, so a timer that outlived the node would show at
        // once in `fired`.
        n->schedule([&](float) { ++fired; }, 0, "each tick");
        n->scheduleUpdate();
        // Besides starting the runners, the ticks let the pool give up its reference, which the
        // count of one below depends on.
        tick(2);
        n->removeFromParentAndCleanup(false);  // everything still waits for it
        EXPECT_EQ(scheduler.timerCount(), timersBefore + 1);
        // Stops the test here if anything else holds the node, because the block's end would then
        // not free it and the checks after it would mean nothing.
        ASSERT_EQ(n->getReferenceCount(), 1u) << "goes with the end of this block";
    }
    EXPECT_EQ(scheduler.timerCount(), timersBefore);
    EXPECT_EQ(scheduler.updateCount(), updatesBefore);
    const int firedWhileThere = fired;
    tick(3);  // a runner still holding the node would touch freed memory here
    EXPECT_EQ(fired, firedWhileThere);
}

TEST_F(DirectorTest, SpriteShowsARotatedSheetFrameUpright) {
    // The upright picture is 4 x 2: red top-left, green top-right, blue bottom-left, yellow
    // bottom-right. The sheet holds it turned a quarter clockwise, as a 2 x 4 block.
    const Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, Y{255, 255, 0, 255};
    const Color4B X{0, 0, 0, 0};
    // A 4 x 4 sheet with the block at x = 1; the rest is empty.
    std::vector<Color4B> px = {
        X, B, R, X,  //
        X, B, R, X,  //
        X, Y, G, X,  //
        X, Y, G, X,  //
    };
    Texture* sheet = scenetest::makeTexture(4, 4, px);
    // The rectangle gives the corner in the sheet but the size of the upright picture, 4 x 2. With
    // the rotated flag set, the area it covers in the sheet is 2 wide and 4 high, x from 1 to 3.
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(1, 0, 4, 2), true);
    ASSERT_NE(frame, nullptr);
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(Vec2(100, 200));
    scene->addChild(s);

    DrawList list = draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    const auto& v = list.vertices();
    expectVec(v[0].pos, 100, 200);
    expectVec(v[3].pos, 104, 202);
    // Vertices 0 and 3 are opposite corners, so their average is the middle of the block, here
    // (0.5, 0.5). The corners lie on the block's edge, where its colours meet the empty pixels, so
    // the sampling is given the middle as well.
    Vec2 mid = (v[0].uv + v[3].uv) / 2;
    const Color4B expected[4] = {B, Y, R, G};  // bottom-left, bottom-right, top-left, top-right
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenetest::sampleTexture(sheet, v[i].uv, mid), expected[i]);
    }
}

// Trimming must not show in the layout: size and bounding box are those of the full 10 x 10
// picture, while the quad covers just the piece that was kept.
TEST_F(DirectorTest, SpriteOfATrimmedFrameKeepsTheUntrimmedSize) {
    Texture* sheet = scenetest::makeTexture(16, 16, Color4B{255, 255, 255, 255});
    // A 4 x 2 piece cut from a 10 x 10 picture, its centre 1 right of and 2 below the picture's.
    SpriteFrame* frame =
        SpriteFrame::create(sheet, Rect(0, 0, 4, 2), false, Vec2(1, -2), Size(10, 10));
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(Vec2(100, 100));  // centred: the picture spans 95..105
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    expectRect(s->getBoundingBox(), 95, 95, 10, 10);
    DrawList list = draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    // A centred 4 x 2 piece leaves a gap of (10 - 4) / 2 = 3 in x and (10 - 2) / 2 = 4 in y; the
    // frame's offset of (1, -2) then shifts it, so the corner lands at (99, 97).
    expectVec(list.vertices()[0].pos, 95 + 3 + 1, 95 + 4 - 2);
    expectVec(list.vertices()[3].pos, 95 + 3 + 1 + 4, 95 + 4 - 2 + 2);
}

// Flipping leaves the positions alone and swaps the texture points from left to right. The opacity
// of 51 goes into alpha, and the colour is not darkened by it.
TEST_F(DirectorTest, SpriteColourAndFlipGoIntoTheQuad) {
    Texture* tex = scenetest::makeTexture(8, 4, Color4B{255, 255, 255, 255});
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setColor(Color3B{200, 100, 50});
    s->setOpacity(51);
    s->setFlippedX(true);
    scene->addChild(s);
    DrawList list = draw();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, tex);
    const auto& v = list.vertices();
    EXPECT_EQ(v[0].color, (Color4B{200, 100, 50, 51}));
    expectVec(v[0].uv, 1, 1);  // bottom-left shows the texture's right edge
    expectVec(v[1].uv, 0, 1);
}

// A missing picture gives null and a log line instead of a stop, so callers have to check the
// result. An unknown frame name gives null in the same way.
TEST_F(DirectorTest, SpriteFromAMissingFileIsNullAndSaysWhichFile) {
    EXPECT_EQ(Sprite::create("images/no_such_picture.png"), nullptr);
    bool named = false;
    for (const std::string& line : recentLogLines())
        named = named || line.find("images/no_such_picture.png") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
}

// The colour's alpha becomes the node's opacity, and the quad gets it back as its vertex alpha.
// The null texture marks a plain coloured quad, which here covers the full design area.
TEST_F(DirectorTest, ColorLayerDrawsItsColourWithItsAlphaAsOpacity) {
    Scene* scene = runScene();
    ColorLayer* dim = ColorLayer::create(Color4B{0, 0, 0, 100});
    scene->addChild(dim, 20000, 66666);
    EXPECT_EQ(dim->getOpacity(), 100);
    expectRect(dim->getBoundingBox(), 0, 0, 720, 1280);
    DrawList list = draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].color, (Color4B{0, 0, 0, 100}));
    EXPECT_EQ(list.commands()[0].texture, nullptr);
    expectVec(list.vertices()[3].pos, 720, 1280);
}
