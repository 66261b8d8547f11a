// The preview of a pop: where the mouse rests or a finger is held, the group a tap would pop is lit
// and its points shown; what it counts is what the pop's own search finds. The box is laid out by
// hand without gravity, so the pieces stay where the table says.
#include <vector>

#include "GameHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "gameplay/GameRules.h"

namespace {

using engine::Vec2;

class Preview : public GameHarness {
protected:
    // Three of colour 0, five of colour 1, a pair of colour 2 and a time item, apart from each
    // other; the box holds a group, so it never counts as jammed.
    LayerGame* layOut() {
        LayerGame* game = start(LayerGame::kModeLevel);
        if (!game) return nullptr;
        game->getPhyWorld()->setGravity({0, 0});
        clearBox();
        for (int i = 0; i < 3; ++i) put(0, {100.0f + 90 * i, 300});
        for (int i = 0; i < 5; ++i) put(1, {100.0f + 90 * i, 500});
        for (int i = 0; i < 2; ++i) put(2, {100.0f + 90 * i, 700});
        put(gamerules::kTypeTime, {500, 700});
        tick();
        return game;
    }
    static void hover(Vec2 at) {
        director().queueMouseMove(at);
        tick();
    }
    // The size of the pop's own group for the piece under `at` (0 when it would not pop).
    static int searchedGroup(Vec2 at) {
        return int(manager()->candyGroupThatPops(manager()->pieceAt(at)).size());
    }
};

TEST_F(Preview, CountsAndPointsAreThoseOfTheGroupATapWouldPop) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    struct Case {
        const char* what;
        Vec2 at;
        int count;
    };
    const Case cases[] = {
        {"a group of three", {190, 300}, 3},
        {"the end of the group of three", {100, 300}, 3},
        {"a group of five", {370, 500}, 5},
        {"a pair", {100, 700}, 0},
        {"an item", {500, 700}, 0},
        {"empty space", {620, 300}, 0},
        {"the edge of a piece's square", {100 + 43, 300 + 43}, 3},
    };
    const GroupPreview& preview = game->getPreview();
    for (const Case& c : cases) {
        hover(c.at);
        EXPECT_EQ(preview.count(), c.count) << c.what;
        EXPECT_EQ(preview.count(), searchedGroup(c.at)) << c.what;
        EXPECT_EQ(preview.points(), uint32_t(c.count * gamerules::kPointsPerPiece)) << c.what;
        EXPECT_EQ(preview.glowsShown(), c.count) << c.what;
        bool tagShown = preview.tag() && preview.tag()->isVisible();
        EXPECT_EQ(tagShown, c.count > 0) << c.what;
        if (tagShown) {
            EXPECT_EQ(preview.label()->getString(), std::to_string(c.count * 50));
        }
    }

    // The group of three pops; where it lay there is nothing left to preview.
    hover({190, 300});
    ASSERT_EQ(preview.count(), 3);
    tap({190, 300});
    tick();
    EXPECT_EQ(manager()->getLabelsInFlight(), 3);
    EXPECT_EQ(preview.count(), 0);
    EXPECT_EQ(preview.glowsShown(), 0);
    EXPECT_FALSE(preview.tag()->isVisible());
    hover({280, 500});
    EXPECT_EQ(preview.count(), 5) << "the other group is still there";
}

TEST_F(Preview, AHeldFingerShowsItsGroupUntilItLiftsAndThePopComesWithTheLift) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    const GroupPreview& preview = game->getPreview();
    director().queueTouchBegan(1, {190, 500});
    tick(5);
    EXPECT_EQ(preview.count(), 5);
    EXPECT_EQ(manager()->sizeOfVectorCandys(), 11) << "nothing pops while the finger is down";
    director().queueTouchMoved(1, {220, 510});
    tick();
    EXPECT_EQ(preview.count(), 5) << "the finger moved within the same group";
    director().queueTouchEnded(1, {220, 510});
    tick();
    EXPECT_EQ(manager()->getLabelsInFlight(), 5);
    EXPECT_EQ(preview.count(), 0);
}

TEST_F(Preview, NothingShowsOutsidePlayAfterAMissOrOnceTheMouseLeaves) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    const GroupPreview& preview = game->getPreview();
    hover({190, 300});
    ASSERT_EQ(preview.count(), 3);
    director().queueMouseLeave();
    tick();
    EXPECT_EQ(preview.count(), 0) << "the mouse left the window";

    hover({190, 300});
    game->pauseGame();
    tick();
    EXPECT_EQ(preview.count(), 0) << "paused";
    EXPECT_EQ(preview.glowsShown(), 0);
    game->resumeGame();
    tick();
    EXPECT_EQ(preview.count(), 3) << "the mouse rests there still";

    // A tap on the pair misses; taps are refused for a moment, and a tap then would pop nothing.
    tap({100, 700});
    hover({190, 300});
    EXPECT_TRUE(manager()->tapsLocked());
    EXPECT_EQ(preview.count(), 0);
    tick(gamerules::kMissLockTicks);
    EXPECT_EQ(preview.count(), 3);
}

TEST_F(Preview, ThePointsTagStaysInsideTheScreen) {
    LayerGame* game = layOut();
    ASSERT_NE(game, nullptr);
    clearBox();
    // A group along the right wall, right under the top of the box.
    for (int i = 0; i < 3; ++i) put(3, {engine::kDesignWidth - 46, 1080.0f - 90 * i});
    tick();
    hover({engine::kDesignWidth - 4, 1080 + 40});
    const engine::Sprite* tag = game->getPreview().tag();
    ASSERT_EQ(game->getPreview().count(), 3);
    engine::Rect box = tag->getBoundingBox();
    EXPECT_GE(box.minX(), 0);
    EXPECT_LE(box.maxX(), engine::kDesignWidth);
    EXPECT_LE(box.maxY(), engine::kDesignHeight);
    EXPECT_GT(box.minY(), 1080) << "above the pointer, clear of a finger";
}

}  // namespace
