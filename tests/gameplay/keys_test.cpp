// Play from the keyboard: the key cursor's steps on a box laid out by hand (no gravity, so the
// pieces stay put), Space popping the group under it as a tap would, and the skill keys.
#include <vector>

#include "GameHarness.h"
#include "data/GameManager.h"
#include "engine/event/EventKeyboard.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::KeyCode;
using engine::Vec2;

// Drives the keyboard path end to end: a test lays out seven fixed pieces, queues a key on the
// director, lets one tick deliver it, then reads the cursor, the preview and the candy manager.
// The expected steps follow from the coordinates below, so moving one piece can change several of
// them.
class Keys : public GameHarness {
protected:
    // Where the pieces of the fixture lie, by name.
    enum Piece { A, B, C, D, E, F, G };
    // Indexed by Piece, as kType is, so the enum and both tables must keep the same order and
    // length.
    static constexpr Vec2 kAt[] = {{100, 300}, {190, 300}, {280, 300}, {100, 500},
                                   {190, 500}, {400, 500}, {190, 700}};
    static constexpr unsigned kType[] = {0, 0, 0, 1, 2, 1, 3};  // A, B, C are a group of three

    // Gravity goes off before the pieces are put in, since at() compares positions exactly and a
    // slight fall would make it miss. Returns null if the game did not start, so callers assert on
    // it first.
    LayerGame* layOut() {
        LayerGame* game = start(LayerGame::kModeLevel);
        if (!game) return nullptr;
        game->getPhyWorld()->setGravity({0, 0});
        clearBox();
        for (int i = A; i <= G; ++i) put(kType[i], kAt[i]);
        tick();
        return game;
    }
    // A queued key takes effect in a tick, so the two belong together; checks after key() see the
    // state one tick later.
    static void key(KeyCode k) {
        director().queueKey(k);
        tick();
    }
    // Turns the cursor's piece back into its Piece index. -1 means no piece, or one that is not at
    // a laid-out spot; it cannot be mistaken for A, which is 0.
    static int at(const LayerGame* game) {
        const Candy* p = game->getKeyCursor().piece();
        for (int i = A; i <= G; ++i)
            if (p && p->getPosition() == kAt[i]) return i;
        return -1;
    }
};

TEST_F(Keys, TheArrowsStepToTheNearestPieceWithinFortyFiveDegrees) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->getKeyCursor().isShown());
    struct Step {
        KeyCode key;
        int expected;
        const char* why;
    };
    // The steps are a chain, each starting where the last one ended. From F at (400, 500), E is
    // 210 away straight left, while B is 290 away at about 44 degrees, just inside the cone. C is
    // nearer than B but 59 degrees off, so it does not count.
    const Step steps[] = {
        {KeyCode::Left, F, "the first key only shows the cursor, nearest the middle of the box"},
        {KeyCode::Left, E, "E straight left is nearer than B, also in the cone"},
        {KeyCode::Up, G, "straight up"},
        {KeyCode::Up, G, "nothing above: it stays"},
        {KeyCode::Down, E, "back down"},
        {KeyCode::Down, B, "below"},
        {KeyCode::Right, C, "the next in the row"},
        {KeyCode::Right, C, "F is too steep from C (59 degrees): it stays"},
        {KeyCode::Left, B, ""},
        {KeyCode::Left, A, ""},
        {KeyCode::Up, D, ""},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(at(game), s.expected) << s.why;
        // An assertion, because the lines after it dereference the ring.
        ASSERT_NE(game->getKeyCursor().ring(), nullptr);
        EXPECT_TRUE(game->getKeyCursor().ring()->isVisible());
        EXPECT_EQ(game->getKeyCursor().ring()->getPosition(), kAt[s.expected]);
    }
    // F has D's type too, but lies 300 away.
    EXPECT_EQ(game->getPreview().count(), 0) << "D's colour has no group: nothing to preview";
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 7) << "moving taps nothing";
}

TEST_F(Keys, SpacePopsTheGroupUnderTheCursorAndTheCursorPassesOn) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    key(KeyCode::Space);  // shows the cursor on F
    key(KeyCode::Left);
    key(KeyCode::Down);
    ASSERT_EQ(at(game), B);
    EXPECT_EQ(game->getPreview().count(), 3) << "the cursor previews what Space would pop";
    EXPECT_EQ(game->getPreview().points(), 150u);
    key(KeyCode::Space);
    EXPECT_EQ(manager()->getLabelsInFlight(), 3);
    EXPECT_EQ(countEffect(16), 3) << "the pop's sound once a piece, as for a tap";
    tick();
    // From B's place at (190, 300), E is 200 away, D about 219 and F 290; A and C went with the
    // group.
    EXPECT_EQ(at(game), E) << "the piece now nearest where the popped one lay";

    // On a piece whose group is too small, Space is a miss, as a tap is.
    key(KeyCode::Enter);
    // E is the one piece of type 2. The label count below stays at the three from the earlier pop,
    // so the miss added none.
    EXPECT_TRUE(manager()->tapsLocked());
    EXPECT_EQ(manager()->getLabelsInFlight(), 3);
}

TEST_F(Keys, OneTwoAndThreeUseTheSkills) {
    struct Case {
        KeyCode key;
        // A pointer to the getter lets one loop body check all three skills.
        uint32_t (GameManager::*count)() const;
    };
    const Case cases[] = {
        {KeyCode::Num1, &GameManager::getCountBomb},
        {KeyCode::Num2, &GameManager::getCountMagic},
        {KeyCode::Num3, &GameManager::getCountStick},
    };
    for (const Case& c : cases) {
        // Every case plays in a newly set up game. These calls come on top of the fixture's own
        // SetUp and TearDown, so both must bear being run again.
        SetUp();
        LayerGame* game = start(LayerGame::kModeLevel);
        ASSERT_NE(game, nullptr);
        GameManager* profile = GameManager::getInstance();
        uint32_t before[3] = {profile->getCountBomb(), profile->getCountMagic(),
                              profile->getCountStick()};
        ASSERT_GT((profile->*c.count)(), 0u);
        uint32_t had = (profile->*c.count)();
        key(c.key);
        EXPECT_EQ((profile->*c.count)(), had - 1) << int(c.key);
        uint32_t after[3] = {profile->getCountBomb(), profile->getCountMagic(),
                             profile->getCountStick()};
        int spent = 0;
        // The subtraction is unsigned, but the cast brings a gain back as a negative number: 3 - 4
        // counts as -1.
        for (int i = 0; i < 3; ++i) spent += int(before[i] - after[i]);
        EXPECT_EQ(spent, 1) << "one skill, the key's";
        TearDown();
    }
}

TEST_F(Keys, KeysDoNothingOutsidePlayAndTheMouseTakesThePreviewBack) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    key(KeyCode::Down);
    key(KeyCode::Left);
    key(KeyCode::Down);
    ASSERT_EQ(at(game), B);
    // The mouse moves: the ring goes and the preview follows the mouse.
    director().queueMouseMove(kAt[E]);
    tick();
    EXPECT_FALSE(game->getKeyCursor().isShown());
    EXPECT_FALSE(game->getKeyCursor().ring()->isVisible());
    EXPECT_EQ(game->getPreview().count(), 0);

    game->pauseGame();
    // onKey is called directly here because its result tells whether the key was taken.
    EXPECT_FALSE(game->onKey(KeyCode::Space));
    game->resumeGame();
    // The game is resumed first, so that the refusal below comes from the end of the game and not
    // from the pause.
    game->gameOver();
    EXPECT_FALSE(game->onKey(KeyCode::Left));
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 7);
}

}  // namespace
