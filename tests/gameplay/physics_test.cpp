// The physics wrapper over the real Box2D: design units, the game's material rules, the box that
// holds the pieces, contacts, and bodies riding on nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>

#include "engine/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/ContactTable.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/Candy.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kPieceRadius = 45;
// The game's box: inside x 0..720, y 162..1138.
const Rect kBox{0, 162, 720, 976};

// A candy's body, as the game builds it.
PhysicsBody* makePiece(Vec2 at) {
    PhysicsBody* b = Candy::createBody();
    b->setPosition(at);
    return b;
}

class BoxWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = PhysicsWorld::create();
        world->setGravity({0, -898});
        walls = PhysicsBody::createEdgeBox(Size(720, 976), PHYSICSBODY_MATERIAL_DEFAULT, 1);
        walls->setPosition({360, 650});
        world->addBody(walls.get());
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    PhysicsBody* drop(Vec2 at) {
        PhysicsBody* b = makePiece(at);
        world->addBody(b);
        pieces.emplace_back(b);
        return b;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->step(kDt);
    }
    // How far the deepest piece reaches into a wall (0 when every disc is wholly inside).
    float worstIntrusion() const {
        float worst = 0;
        for (const auto& p : pieces) {
            Vec2 c = p->getPosition();
            worst = std::max(
                {worst, kBox.minX() - (c.x - kPieceRadius), (c.x + kPieceRadius) - kBox.maxX(),
                 kBox.minY() - (c.y - kPieceRadius), (c.y + kPieceRadius) - kBox.maxY()});
        }
        return worst;
    }
    bool allCentresInside() const {
        for (const auto& p : pieces) {
            Vec2 c = p->getPosition();
            if (!(c.x > kBox.minX() && c.x < kBox.maxX() && c.y > kBox.minY() && c.y < kBox.maxY()))
                return false;
        }
        return true;
    }

    RefPtr<PhysicsWorld> world;
    RefPtr<PhysicsBody> walls;
    std::vector<RefPtr<PhysicsBody>> pieces;
};

}  // namespace

// Box2D integrates semi-implicitly: after n steps v = n·g·h and the distance is g·h²·n(n+1)/2.
TEST(PhysicsWorldTest, FreeFallFollowsGravityInDesignUnits) {
    const Vec2 gravities[] = {{0, -898}, {0, -200}, {150, 0}, {-30, 40}};
    for (Vec2 g : gravities) {
        SCOPED_TRACE(testing::Message() << "gravity " << g.x << "," << g.y);
        RefPtr<PhysicsWorld> world = PhysicsWorld::create();
        world->setGravity(g);
        RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(45);
        ball->setPosition({360, 700});
        world->addBody(ball.get());
        const int n = 60;
        for (int i = 0; i < n; ++i) world->step(kDt);
        const float k = kDt * kDt * n * (n + 1) / 2;
        EXPECT_NEAR(ball->getPosition().x, 360 + g.x * k, 0.05f);
        EXPECT_NEAR(ball->getPosition().y, 700 + g.y * k, 0.05f);
        EXPECT_NEAR(ball->getVelocity().x, g.x, 0.05f);
        EXPECT_NEAR(ball->getVelocity().y, g.y, 0.05f);
    }
    AutoreleasePool::instance().drain();
}

TEST(PhysicsWorldTest, PausedWorldDoesNotMove) {
    RefPtr<PhysicsWorld> world = PhysicsWorld::create();
    RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(10);
    ball->setPosition({100, 500});
    world->addBody(ball.get());
    world->setPaused(true);
    for (int i = 0; i < 30; ++i) world->step(kDt);
    EXPECT_EQ(ball->getPosition(), Vec2(100, 500));
    world->setPaused(false);
    world->step(kDt);
    EXPECT_LT(ball->getPosition().y, 500);
    AutoreleasePool::instance().drain();
}

TEST(PhysicsBodyTest, SetMassOverridesDensity) {
    RefPtr<PhysicsWorld> world = PhysicsWorld::create();
    RefPtr<PhysicsBody> piece = makePiece({300, 600});
    EXPECT_FLOAT_EQ(piece->getMass(), 5000);
    world->addBody(piece.get());
    EXPECT_NEAR(piece->getMass(), 5000, 0.01f);
    piece->setMass(0);  // back to density 1 over the disc's area
    EXPECT_NEAR(piece->getMass(), 3.14159265f * 45 * 45, 1.0f);
    AutoreleasePool::instance().drain();
}

// A body entering a world leaves the mass to Box2D's own reset as its fixtures join; it must end
// with exactly what working the mass out again afterwards gives.
TEST(PhysicsBodyTest, EnteringBodyHasTheMassOfAFullReset) {
    struct Case {
        const char* name;
        float density, mass, spin;
    } cases[] = {
        {"density only", 1, 0, 0},
        {"own mass", 1, 5000, 0},
        {"own mass, spinning", 0.3f, 70, 90},
        {"no density", 0, 0, 0},
        {"no density, own mass", 0, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<PhysicsWorld> world = PhysicsWorld::create();
        RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(45);
        ball->setDensity(c.density);
        ball->setMass(c.mass);
        ball->setVelocity({30, -40});
        ball->setAngularVelocity(c.spin);
        world->addBody(ball.get());
        const b2Body* b = ball->box2dBody();
        const float mass = b->GetMass(), inertia = b->GetInertia();
        const b2Vec2 velocity = b->GetLinearVelocity();
        ball->setDensity(c.density);  // works the mass out again
        EXPECT_EQ(b->GetMass(), mass);
        EXPECT_EQ(b->GetInertia(), inertia);
        EXPECT_EQ(b->GetLinearVelocity().x, velocity.x);
        EXPECT_EQ(b->GetLinearVelocity().y, velocity.y);
        if (c.mass > 0) {
            EXPECT_FLOAT_EQ(mass, c.mass);
        }
    }
    AutoreleasePool::instance().drain();
}

// Bodies' memory is reused: one made right after another was dropped starts from the defaults,
// whatever the dropped one had been changed to.
TEST(PhysicsBodyTest, BodyMadeAfterOneIsDroppedStartsFresh) {
    RefPtr<PhysicsWorld> world = PhysicsWorld::create();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            RefPtr<PhysicsBody> old = makePiece({300, 600});
            old->setCategoryBitmask(2);
            old->setCollisionBitmask(4);
            old->setGravityEnable(false);
            old->setVelocity({50, 60});
            world->addBody(old.get());
            world->step(kDt);
            world->removeBody(old.get());
            AutoreleasePool::instance().drain();
        }
        RefPtr<PhysicsBody> fresh = PhysicsBody::createCircle(10);
        AutoreleasePool::instance().drain();
        EXPECT_EQ(fresh->getWorld(), nullptr);
        EXPECT_EQ(fresh->getNode(), nullptr);
        EXPECT_EQ(fresh->box2dBody(), nullptr);
        EXPECT_EQ(fresh->getCategoryBitmask(), 0xFFFFFFFFu);
        EXPECT_EQ(fresh->getCollisionBitmask(), 0xFFFFFFFFu);
        EXPECT_EQ(fresh->getContactTestBitmask(), 0u);
        EXPECT_TRUE(fresh->isGravityEnabled());
        EXPECT_EQ(fresh->getVelocity(), Vec2(0, 0));
        EXPECT_EQ(fresh->getMaterial(), PHYSICSBODY_MATERIAL_DEFAULT);
        EXPECT_FLOAT_EQ(fresh->getMass(), 3.14159265f * 10 * 10 * 0.1f);
    }
}

TEST(PhysicsBodyTest, FactoriesRefuseEmptyShapes) {
    EXPECT_EQ(PhysicsBody::createCircle(0), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeBox(Size(0, 10)), nullptr);
}

// The first fill, then pieces dropped in at the top, several at exactly the same point, until the
// box holds 90. They must stay in however long they are stepped and whichever way gravity pulls.
TEST_F(BoxWorld, PiecesNeverLeaveTheBox) {
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) drop({90.0f + 110 * i + (i * 7 + j) % 6, 900.0f - 90 * j});
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> xs(10, 710);
    int step = 0;
    float worst = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i, ++step) {
            // 54 more: three at one point every 20 steps, and the ends of the drop line.
            if (pieces.size() < 90 && step % 20 == 0) {
                float x = step == 0 ? 10.0f : step == 20 ? 710.0f : float(xs(rng));
                // The last six come all at once, at the very edge of the drop line.
                const bool last = pieces.size() == 84;
                for (int k = 0; k < (last ? 6 : 3); ++k) drop({last ? 10.0f : x, 1090});
            }
            world->step(kDt);
            ASSERT_TRUE(allCentresInside()) << "at step " << step;
            worst = std::max(worst, worstIntrusion());
        }
    };
    run(4000);
    ASSERT_EQ(pieces.size(), 90u);
    const Vec2 pulls[] = {{0, 898}, {898, 0}, {-898, 0}, {0, -2000}, {0, -898}};
    for (Vec2 g : pulls) {
        world->setGravity(g);
        run(1200);
    }
    EXPECT_GE(step, 10000);
    EXPECT_EQ(world->getBodyCount(), 91u);
    // A full box squeezes the pieces into each other, never deep into a wall.
    EXPECT_LT(worst, 5.0f);
    RecordProperty("worst_wall_intrusion", testing::PrintToString(worst));
}

// Restitution and friction multiply: 0 × 0.5 is no bounce at all (Box2D's own rule, the larger
// of the two, would bounce the piece at half its speed).
TEST_F(BoxWorld, RestitutionMultipliesWithTheWalls) {
    struct Case {
        float restitution;
        float minRebound, maxRebound;  // upward speed after the hit, as a share of the impact speed
    } cases[] = {{0, 0, 0.01f}, {1, 0.4f, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restitution);
        RefPtr<PhysicsBody> ball = makePiece({360, 700});
        ball->setRestitution(c.restitution);
        ball->setLinearDamping(0);
        world->addBody(ball.get());
        float impact = 0, rebound = 0;
        for (int i = 0; i < 120; ++i) {
            float before = ball->getVelocity().y;
            world->step(kDt);
            float after = ball->getVelocity().y;
            if (impact == 0 && before < 0 && after > before + 100) impact = -before;
            if (impact > 0) rebound = std::max(rebound, after);
        }
        ASSERT_GT(impact, 500);
        EXPECT_GE(rebound / impact, c.minRebound);
        EXPECT_LE(rebound / impact, c.maxRebound);
        world->removeBody(ball.get());
    }
}

// A disc pushed along the floor slides, losing speed at friction × g, until it rolls. 0.1 on the
// 0.5 floor is 0.05 (Box2D's square root would make it 0.22).
TEST_F(BoxWorld, FrictionMultipliesWithTheWalls) {
    RefPtr<PhysicsBody> ball = makePiece({200, 162 + kPieceRadius});
    ball->setLinearDamping(0);
    world->addBody(ball.get());
    steps(30);
    ball->setVelocity({300, 0});
    ball->setAngularVelocity(0);
    steps(30);
    EXPECT_NEAR(300 - ball->getVelocity().x, 0.05f * 898 * 0.5f, 3.0f);
}

TEST_F(BoxWorld, RestingPieceSitsOnTheInsideOfTheFloor) {
    RefPtr<PhysicsBody> ball = drop({360, 400});
    steps(240);
    // Box2D lets contacts sink by its slop, half a unit here.
    EXPECT_NEAR(ball->getPosition().y, 162 + kPieceRadius, 0.75f);
    EXPECT_NEAR(ball->getVelocity().y, 0, 0.5f);
}

TEST_F(BoxWorld, GravityChangeWakesARestingHeap) {
    for (int i = 0; i < 4; ++i) drop({90.0f + 180 * i, 300});
    steps(300);
    for (const auto& p : pieces)
        ASSERT_FALSE(p->box2dBody()->IsAwake()) << "Box2D keeps resting bodies asleep";
    const float before = pieces[2]->getPosition().y;
    world->setGravity({0, 898});
    steps(60);
    EXPECT_GT(pieces[2]->getPosition().y, before + 300);
}

TEST_F(BoxWorld, MasksDecideWhoCollides) {
    struct Case {
        uint32_t categoryA, collisionA, categoryB, collisionB;
        bool collide;
    } cases[] = {
        {~0u, ~0u, ~0u, ~0u, true},
        {1, 2, 2, 1, true},
        {1, 1, 2, ~0u, false},                 // A does not take B's category
        {1u << 31, ~0u, ~0u, 1u << 31, true},  // the high half of the masks counts too
        {1u << 31, ~0u, ~0u, 1u << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.categoryA << " " << c.collisionA << " "
                                        << c.categoryB << " " << c.collisionB);
        RefPtr<PhysicsBody> low = makePiece({360, 162 + kPieceRadius});
        RefPtr<PhysicsBody> high = makePiece({360, 400});
        low->setCategoryBitmask(c.categoryA);
        low->setCollisionBitmask(c.collisionA);
        high->setCategoryBitmask(c.categoryB);
        high->setCollisionBitmask(c.collisionB);
        world->addBody(low.get());
        world->addBody(high.get());
        steps(120);
        // Stacked, the upper one rests a diameter up; passing through, it lies on the floor.
        float expected = c.collide ? 162 + 3 * kPieceRadius : 162 + kPieceRadius;
        EXPECT_NEAR(high->getPosition().y, expected, 2.0f);
        world->removeBody(low.get());
        world->removeBody(high.get());
    }
}

// --- contacts and nodes, on a running scene ------------------------------------------------

namespace {

using Code = PhysicsContact::EventCode;

class StageWorld : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::createWithPhysics();
        ASSERT_TRUE(scene);
        Director::getInstance().runWithScene(scene.get());
        world = scene->getPhysicsWorld();
        world->setGravity({0, -898});
        wallNode = Node::create();
        wallNode->setPosition({360, 650});
        wallNode->setPhysicsBody(
            PhysicsBody::createEdgeBox(Size(720, 976), PHYSICSBODY_MATERIAL_DEFAULT, 1));
        scene->addChild(wallNode.get(), 10000);
    }
    void TearDown() override {
        for (auto& l : listeners) dispatcher().removeEventListener(l.get());
        Director::getInstance().reset();
        AutoreleasePool::instance().drain();
    }
    static EventDispatcher& dispatcher() { return *Director::getInstance().getEventDispatcher(); }

    Node* addPiece(Vec2 at, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setPosition(at);
        n->setPhysicsBody(makePiece({}));
        (parent ? parent : scene.get())->addChild(n);
        return n;
    }
    // Records every call as (code, node A, node B).
    struct Call {
        Code code;
        Node* a;
        Node* b;
    };
    EventListenerPhysicsContact* record(std::vector<Call>& calls, int priority = 1) {
        auto* l = EventListenerPhysicsContact::create();
        auto log = [&calls](PhysicsContact& c) {
            calls.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        };
        l->onContactBegin = [log](PhysicsContact& c) {
            log(c);
            return true;
        };
        l->onContactPreSolve = [log](PhysicsContact& c) {
            log(c);
            return true;
        };
        l->onContactPostSolve = log;
        l->onContactSeparate = log;
        dispatcher().addEventListenerWithFixedPriority(l, priority);
        listeners.emplace_back(l);
        return l;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().tick();
    }

    RefPtr<Scene> scene;
    PhysicsWorld* world = nullptr;
    RefPtr<Node> wallNode;
    std::vector<RefPtr<EventListenerPhysicsContact>> listeners;
};

// The codes a listener heard for one pair, with repeats folded: begin, pre, post, ..., separate.
std::vector<Code> folded(const std::vector<PhysicsContact::EventCode>& codes) {
    std::vector<Code> out;
    for (Code c : codes)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

}  // namespace

// A pair is reported only when each side's category is in the other's contact-test mask.
TEST_F(StageWorld, ContactsReachListenersOnlyForPairsThatAsk) {
    struct Case {
        const char* name;
        uint32_t testLow, testHigh, categoryHigh;
        bool reported;
    } cases[] = {
        {"both pieces ask", ~0u, ~0u, ~0u, true},
        {"only the upper asks", 0, ~0u, ~0u, false},
        {"only the lower asks", ~0u, 0, ~0u, false},
        {"categories outside the masks", 1, ~0u, 2, false},
        {"matching single bits", 4, ~0u, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Call> calls;
        EventListenerPhysicsContact* l = record(calls);
        Node* low = addPiece({360, 162 + kPieceRadius});
        Node* high = addPiece({360, 400});
        low->getPhysicsBody()->setContactTestBitmask(c.testLow);
        high->getPhysicsBody()->setContactTestBitmask(c.testHigh);
        high->getPhysicsBody()->setCategoryBitmask(c.categoryHigh);
        ticks(90);  // both rest on the floor, one on the other
        EXPECT_NEAR(high->getPositionY(), 162 + 3 * kPieceRadius, 2.0f);
        // The floor never asks, so the lower piece resting on it is never reported.
        for (const Call& call : calls) {
            EXPECT_TRUE((call.a == low && call.b == high) || (call.a == high && call.b == low));
        }
        EXPECT_EQ(!calls.empty(), c.reported);
        low->removeFromParent();
        high->removeFromParent();
        dispatcher().removeEventListener(l);
    }
}

TEST_F(StageWorld, HandlersRunBeginPreSolvePostSolveSeparate) {
    std::vector<Call> calls;
    record(calls);
    Node* low = addPiece({360, 162 + kPieceRadius});
    Node* high = addPiece({360, 400});
    ticks(60);
    high->setPosition({100, 162 + kPieceRadius});  // pulled off the other: they separate
    ticks(5);
    std::vector<Code> codes;
    for (const Call& c : calls) codes.push_back(c.code);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Code::Begin), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Code::Separate), 1);
    std::vector<Code> f = folded(codes);
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f.front(), Code::Begin);
    EXPECT_EQ(f.back(), Code::Separate);
    // Between them, each solved step is a pre-solve followed by its post-solve.
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
        EXPECT_EQ(f[i], i % 2 ? Code::PreSolve : Code::PostSolve) << "at " << i;
    }
    EXPECT_EQ(calls.front().a == low || calls.front().b == low, true);
}

TEST_F(StageWorld, BeginAnsweringFalseLetsThePairPassThrough) {
    std::vector<Call> calls;
    EventListenerPhysicsContact* l = record(calls);
    l->onContactBegin = [&calls](PhysicsContact& c) {
        calls.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        return false;
    };
    addPiece({360, 162 + kPieceRadius});
    Node* high = addPiece({360, 400});
    ticks(90);
    EXPECT_NEAR(high->getPositionY(), 162 + kPieceRadius, 2.0f);  // fell through onto the floor
    for (const Call& c : calls) {
        EXPECT_TRUE(c.code == Code::Begin || c.code == Code::Separate);
    }
    ASSERT_FALSE(calls.empty());
}

// A handler may pop a piece in the middle of Box2D's step: the body leaves when the step ends,
// its contacts are reported as separated once, and nothing touches the freed node.
TEST_F(StageWorld, HandlerMayRemoveANodeDuringTheStep) {
    std::vector<Call> calls;
    EventListenerPhysicsContact* l = record(calls);
    l->onContactBegin = [&calls](PhysicsContact& c) {
        calls.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        Node* upper = c.getNodeA()->getPositionY() > c.getNodeB()->getPositionY() ? c.getNodeA()
                                                                                  : c.getNodeB();
        upper->removeFromParent();
        return true;
    };
    Node* low = addPiece({360, 162 + kPieceRadius});
    addPiece({360, 400});
    const std::size_t bodiesBefore = world->getBodyCount();
    ticks(90);
    EXPECT_EQ(world->getBodyCount(), bodiesBefore - 1);
    EXPECT_EQ(low->getPhysicsBody()->getWorld(), world);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, Code::Begin);
    EXPECT_EQ(calls[1].code, Code::Separate);
}

// A piece taken out reports each pair it had begun as separated, once, whether the two rest on
// each other or pass through each other; a neighbour close enough for Box2D to watch the pair
// but never touched hears nothing.
TEST_F(StageWorld, LeavingPieceSeparatesEachBegunPairOnce) {
    struct Case {
        const char* name;
        Vec2 upperAt;
        bool floats, refuseBegin;
        std::size_t separations;
    } cases[] = {
        {"resting on the lower", {360, 400}, false, false, 1},
        {"passing through the lower", {360, 400}, false, true, 1},
        {"hovering just above the lower", {360, 162 + 3 * kPieceRadius + 4}, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Call> calls;
        EventListenerPhysicsContact* l = record(calls);
        l->onContactBegin = [&calls, &c](PhysicsContact& contact) {
            calls.push_back({contact.getEventCode(), contact.getNodeA(), contact.getNodeB()});
            return !c.refuseBegin;
        };
        Node* low = addPiece({360, 162 + kPieceRadius});
        Node* high = addPiece(c.upperAt);
        high->getPhysicsBody()->setGravityEnable(!c.floats);
        ticks(90);
        bool watched = false;  // Box2D keeps a contact for the pair
        for (b2ContactEdge* e = low->getPhysicsBody()->box2dBody()->GetContactList(); e;
             e = e->next) {
            watched = watched || e->other == high->getPhysicsBody()->box2dBody();
        }
        ASSERT_TRUE(watched);
        calls.clear();
        high->removeFromParent();
        ticks(5);
        EXPECT_EQ(calls.size(), c.separations);
        for (const Call& call : calls) EXPECT_EQ(call.code, Code::Separate);
        low->removeFromParent();
        dispatcher().removeEventListener(l);
    }
}

TEST_F(StageWorld, NodeFollowsItsBody) {
    Node* holder = Node::create();
    holder->setPosition({100, 50});
    scene->addChild(holder);
    Node* n = addPiece({200, 600}, holder);
    PhysicsBody* body = n->getPhysicsBody();
    EXPECT_EQ(body->getPosition(), Vec2(300, 650));  // the body lives in scene coordinates
    body->setGravityEnable(false);
    body->setLinearDamping(0);
    body->setVelocity({60, 0});
    body->setAngularVelocity(90);  // clockwise, as nodes turn
    ticks(60);
    EXPECT_NEAR(n->getPositionX(), 260, 0.1f);
    EXPECT_NEAR(n->getPositionY(), 600, 0.1f);
    EXPECT_NEAR(n->getRotation(), 90, 0.1f);
    EXPECT_NEAR(body->getPosition().x, 360, 0.1f);
}

TEST_F(StageWorld, MovingTheNodeMovesTheBody) {
    Node* n = addPiece({200, 600});
    ticks(10);
    n->setPosition({500, 700});
    n->setRotation(30);
    EXPECT_EQ(n->getPhysicsBody()->getPosition(), Vec2(500, 700));
    EXPECT_NEAR(n->getPhysicsBody()->getRotation(), 30, 1e-3f);
    // From there it falls afresh.
    ticks(1);
    EXPECT_LT(n->getPositionY(), 700);
    EXPECT_NEAR(n->getPositionX(), 500, 0.01f);
}

TEST_F(StageWorld, RemovedNodeTakesItsBodyOutOfTheWorld) {
    RefPtr<Node> n = addPiece({200, 600});
    PhysicsBody* body = n->getPhysicsBody();
    EXPECT_EQ(world->getBodyCount(), 2u);
    EXPECT_EQ(body->getWorld(), world);
    n->removeFromParent();
    EXPECT_EQ(world->getBodyCount(), 1u);
    EXPECT_EQ(body->getWorld(), nullptr);
    ticks(30);
    EXPECT_EQ(n->getPosition(), Vec2(200, 600));  // nothing moves it off the stage
    // Put back elsewhere, it comes back at its node's new place.
    n->setPosition({400, 800});
    scene->addChild(n.get());
    EXPECT_EQ(body->getWorld(), world);
    EXPECT_EQ(body->getPosition(), Vec2(400, 800));
}

TEST_F(StageWorld, BodiesOfASceneWithoutPhysicsStayOut) {
    RefPtr<Scene> plain = Scene::create();
    Director::getInstance().runWithScene(plain.get());
    ticks(1);
    Node* n = Node::create();
    n->setPhysicsBody(makePiece({}));
    plain->addChild(n);
    EXPECT_EQ(n->getPhysicsBody()->getWorld(), nullptr);
    ticks(10);
}

TEST(PhysicsWorldTest, NewWorldPullsDownAtOneG) {
    RefPtr<PhysicsWorld> world = PhysicsWorld::create();
    EXPECT_EQ(world->getGravity(), Vec2(0, -980));
    RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(10);
    world->addBody(ball.get());
    world->step(kDt);
    EXPECT_NEAR(ball->getVelocity().y, -980 * kDt, 1e-3f);
    AutoreleasePool::instance().drain();
}

// Box2D refuses changes mid-step; a handler's changes are made as soon as the step ends.
TEST_F(StageWorld, HandlerChangesToABodyTakeEffectAfterTheStep) {
    std::vector<Call> calls;
    EventListenerPhysicsContact* l = record(calls);
    Node* high = nullptr;
    l->onContactBegin = [&](PhysicsContact&) {
        high->setPosition({100, 700});
        high->getPhysicsBody()->setDynamic(false);
        return true;
    };
    addPiece({360, 162 + kPieceRadius});
    high = addPiece({360, 400});
    ticks(60);
    EXPECT_EQ(high->getPosition(), Vec2(100, 700));
    EXPECT_FALSE(high->getPhysicsBody()->box2dBody()->GetType() == b2_dynamicBody);
    ticks(30);
    EXPECT_EQ(high->getPosition(), Vec2(100, 700));  // stays, now static
}

TEST_F(StageWorld, DirectorStepsTheWorldOncePerTickUnlessPaused) {
    Node* n = addPiece({360, 900});
    n->getPhysicsBody()->setLinearDamping(0);
    ticks(30);
    EXPECT_NEAR(n->getPhysicsBody()->getVelocity().y, -898 * 30 * kDt, 0.05f);
    world->setPaused(true);
    const Vec2 held = n->getPosition();
    ticks(30);
    EXPECT_EQ(n->getPosition(), held);
    world->setPaused(false);
    ticks(1);
    EXPECT_NEAR(n->getPhysicsBody()->getVelocity().y, -898 * 31 * kDt, 0.05f);
}

// Endless mode keeps dropping five at a time; a box far past full (it holds about 90) squeezes
// the pieces into each other but still lets none out.
TEST_F(BoxWorld, OverfilledBoxStillHoldsEveryPiece) {
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) drop({90.0f + 110 * i, 900.0f - 90 * j});
    }
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> xs(10, 710);
    for (int step = 0; step < 4500; ++step) {
        if (pieces.size() < 130 && step % 30 == 0) {
            for (int k = 0; k < 5; ++k) drop({float(xs(rng)), 1090});
        }
        world->step(kDt);
        ASSERT_TRUE(allCentresInside()) << "at step " << step;
    }
    EXPECT_EQ(pieces.size(), 131u);
    EXPECT_LT(worstIntrusion(), 5.0f);
}

TEST(PhysicsBodyTest, BodyKeepsItsStateWhenItsWorldGoes) {
    RefPtr<PhysicsBody> ball = PhysicsBody::createCircle(10);
    {
        RefPtr<PhysicsWorld> world = PhysicsWorld::create();
        ball->setPosition({100, 500});
        world->addBody(ball.get());
        for (int i = 0; i < 30; ++i) world->step(kDt);
        AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(ball->getWorld(), nullptr);
    EXPECT_LT(ball->getPosition().y, 450);
    EXPECT_NEAR(ball->getVelocity().y, -980 * 30 * kDt, 0.05f);
}

// The table never reads through its keys, so addresses in a buffer stand in for Box2D's
// contacts. A random run of inserts and takes, filling the table well past its first size and
// draining it again, must agree with a plain map at every step; a take from the middle of a run
// of neighbours is what a wrong shift back would lose.
TEST(ContactTableTest, AgreesWithAPlainMapThroughInsertsAndTakes) {
    constexpr int kKeys = 1500;
    std::vector<char> contacts(kKeys * 64), bodies(kKeys);
    auto key = [&](int i) { return reinterpret_cast<const b2Contact*>(&contacts[i * 64]); };
    auto body = [&](int i) { return reinterpret_cast<PhysicsBody*>(&bodies[i]); };

    ContactTable table;
    std::unordered_map<const b2Contact*, PhysicsBody*> model;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, kKeys - 1);
    for (int op = 0; op < 40000; ++op) {
        const int i = pick(rng);
        // Mostly inserts in the first half, mostly takes in the second.
        const bool filling = op < 20000;
        if ((rng() % 4 != 0) == filling) {
            auto [entry, fresh] =
                table.insert(key(i), PhysicsContact(body(i), nullptr, nullptr, nullptr));
            ASSERT_EQ(fresh, model.emplace(key(i), body(i)).second) << "op " << op;
            ASSERT_EQ(entry->getBodyA(), body(i));
        } else {
            std::optional<PhysicsContact> taken = table.take(key(i));
            ASSERT_EQ(taken.has_value(), model.erase(key(i)) == 1) << "op " << op;
            if (taken) {
                ASSERT_EQ(taken->getBodyA(), body(i));
            }
        }
        ASSERT_EQ(table.size(), model.size());
        if (op % 500 == 0) {
            for (int k = 0; k < kKeys; ++k) {
                PhysicsContact* found = table.find(key(k));
                ASSERT_EQ(found != nullptr, model.count(key(k)) == 1) << "key " << k;
                if (found) {
                    ASSERT_EQ(found->getBodyA(), body(k));
                }
            }
        }
    }
    for (auto [k, b] : model) ASSERT_EQ(table.take(k)->getBodyA(), b);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(key(0)), nullptr);
}

// A world lists each body once, whatever order they leave in, and keeps stepping the rest.
TEST(PhysicsWorldTest, BodiesLeaveInAnyOrder) {
    RefPtr<PhysicsWorld> world = PhysicsWorld::create();
    RefPtr<PhysicsWorld> other = PhysicsWorld::create();
    std::vector<RefPtr<PhysicsBody>> balls;
    for (int i = 0; i < 12; ++i) {
        balls.emplace_back(PhysicsBody::createCircle(10));
        balls.back()->setPosition({60.0f * i, 500});
        world->addBody(balls.back().get());
    }
    std::set<PhysicsBody*> expected;
    for (auto& b : balls) expected.insert(b.get());
    auto listed = [&] {
        std::set<PhysicsBody*> out;
        for (const auto& b : world->getBodies()) out.insert(b.get());
        EXPECT_EQ(out.size(), world->getBodyCount()) << "a body listed twice";
        return out;
    };
    std::mt19937 rng(3);
    for (int round = 0; round < 60; ++round) {
        PhysicsBody* b = balls[rng() % balls.size()].get();
        if (round % 7 == 0) {
            other->addBody(b);  // straight from one world to the other
            EXPECT_EQ(b->getWorld(), other.get());
            other->removeBody(b);
            expected.erase(b);
        } else if (expected.count(b)) {
            world->removeBody(b);
            expected.erase(b);
        } else {
            world->addBody(b);
            expected.insert(b);
        }
        ASSERT_EQ(listed(), expected) << "round " << round;
        world->step(kDt);
        for (auto& ball : balls) {
            EXPECT_EQ(ball->getWorld() == world.get(), expected.count(ball.get()) == 1);
        }
    }
    while (!expected.empty()) {
        world->removeBody(*expected.begin());
        expected.erase(expected.begin());
        ASSERT_EQ(listed(), expected);
    }
    AutoreleasePool::instance().drain();
}

// The world holds the step's roll call only for the step: a listener that takes itself out in its
// first handler hears nothing more, the world keeps no reference to it afterwards, and a body
// leaving later is reported to the listeners still registered.
TEST_F(StageWorld, ListenerThatLeavesInItsHandlerIsLetGo) {
    std::vector<Call> stays, leaves;
    record(stays);
    EventListenerPhysicsContact* quitter = record(leaves);
    quitter->onContactBegin = [&](PhysicsContact& c) {
        leaves.push_back({c.getEventCode(), c.getNodeA(), c.getNodeB()});
        dispatcher().removeEventListener(quitter);
        return true;
    };
    addPiece({360, 162 + kPieceRadius});
    Node* high = addPiece({360, 400});
    ticks(60);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].code, Code::Begin);
    EXPECT_EQ(quitter->getReferenceCount(), 1u) << "only the test's own reference is left";
    ASSERT_FALSE(stays.empty());
    stays.clear();
    high->removeFromParent();
    ASSERT_EQ(stays.size(), 1u);
    EXPECT_EQ(stays[0].code, Code::Separate);
    EXPECT_EQ(leaves.size(), 1u);
}

// A scene that carries a body of its own falls while the pieces in it hold still. A piece placed
// after the scene has moved must end the tick exactly over its body, even though a sibling placed
// before the scene moved shares its parent.
TEST_F(StageWorld, PieceInAMovingSceneStaysOverItsBody) {
    auto still = [&](Vec2 at) {
        Node* n = addPiece(at);
        n->getPhysicsBody()->setGravityEnable(false);
        n->getPhysicsBody()->setCategoryBitmask(0);  // nothing bumps it
        return n;
    };
    still({200, 600});  // the world places this one before the scene
    scene->setPhysicsBody(PhysicsBody::createCircle(10));
    scene->getPhysicsBody()->setCategoryBitmask(0);
    Node* after = still({400, 600});
    for (int i = 0; i < 40; ++i) {
        ticks(1);
        Vec2 body = after->getPhysicsBody()->getPosition();
        Vec2 node = scene->convertToWorldSpace(after->getPosition());
        ASSERT_NEAR(node.x, body.x, 1e-3f) << "tick " << i;
        ASSERT_NEAR(node.y, body.y, 1e-3f) << "tick " << i;
    }
    EXPECT_LT(scene->getPositionY(), -100);  // it did fall
    EXPECT_EQ(after->getPhysicsBody()->getPosition(), Vec2(400, 600));
}

// Game code may hold one roll call around many bodies leaving at once. The listeners asked at its
// start hear every separation but one removed meanwhile hears nothing more; one added meanwhile
// hears from the next roll call on.
TEST_F(StageWorld, OneRollCallCanCoverManyBodiesLeaving) {
    std::vector<Call> early, late, gone;
    record(early);
    EventListenerPhysicsContact* leaving = record(gone);
    Node* bottom = addPiece({360, 162 + kPieceRadius});
    Node* middle = addPiece({360, 400});
    Node* top = addPiece({360, 600});
    Node* side = addPiece({100, 162 + kPieceRadius});
    Node* onSide = addPiece({100, 400});
    ticks(90);  // two stacks at rest
    early.clear();
    gone.clear();
    {
        PhysicsWorld::RollCallHold hold(*world);
        record(late);
        top->removeFromParent();  // touches the middle one
        dispatcher().removeEventListener(leaving);
        middle->removeFromParent();  // touches the bottom one
    }
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].code, Code::Separate);
    EXPECT_EQ(early[1].code, Code::Separate);
    EXPECT_TRUE(early[1].a == bottom || early[1].b == bottom);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(late.empty());
    onSide->removeFromParent();  // a roll call of its own: the late listener is in it
    ASSERT_EQ(late.size(), 1u);
    EXPECT_TRUE(late[0].a == side || late[0].b == side);
    EXPECT_EQ(early.size(), 3u);
    EXPECT_EQ(gone.size(), 1u);
}
