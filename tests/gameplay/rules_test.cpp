// The rules of play that need no scene: group search, results, the time bar, level records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "gameplay/GameRules.h"

using namespace gamerules;
using engine::Vec2;

namespace {

std::vector<std::size_t> group(const std::vector<PieceAt>& p, std::size_t tapped) {
    return findGroup(p, tapped);
}

}  // namespace

TEST(GroupSearch, TouchIsExactAtTheEdge) {
    struct Case {
        Vec2 b;
        bool touches;
    };
    const Case cases[] = {
        {{92.0f, 0}, true},        {{92.5f, 0}, false},
        {{0, 92.0f}, true},        {{55.2f, 73.6f}, true},  // 3-4-5 triangle: exactly 92
        {{65.06f, 65.06f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centresTouch({0, 0}, c.b, kTouchDistance), c.touches) << c.b.x << "," << c.b.y;
}

TEST(GroupSearch, ThreeAt92PopButNotAt92Point5) {
    std::vector<PieceAt> near = {{{100, 300}, 2}, {{192, 300}, 2}, {{284, 300}, 2}};
    EXPECT_EQ(group(near, 0).size(), 3u);
    std::vector<PieceAt> far = {{{100, 300}, 2}, {{192.5f, 300}, 2}, {{285, 300}, 2}};
    EXPECT_EQ(group(far, 0).size(), 1u);
}

TEST(GroupSearch, ChainReachesTheFarEndThroughTheMiddle) {
    // A and C are 180 apart, each 90 from B; tapping either end takes all three.
    std::vector<PieceAt> p = {{{100, 500}, 1}, {{190, 500}, 1}, {{280, 500}, 1}};
    EXPECT_EQ(group(p, 0), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(group(p, 2), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(GroupSearch, OtherTypesBreakTheChainAndOrderIsByPassThenList) {
    // 0-1-2 in a row of type 3 with a type-4 piece between 2 and 3; 4 touches 0 from the side.
    std::vector<PieceAt> p = {
        {{100, 500}, 3}, {{190, 500}, 3}, {{280, 500}, 3},
        {{460, 500}, 3}, {{100, 590}, 3}, {{370, 500}, 4},
    };
    // Pass 1 from 0 finds 1 and 4 (list order), pass 2 from 1 finds 2; 3 is cut off by the 4.
    EXPECT_EQ(group(p, 0), (std::vector<std::size_t>{0, 1, 4, 2}));
}

TEST(GroupSearch, HammerTakesAnyTypeWithinReachAndTheirGroups) {
    std::vector<PieceAt> p = {
        {{360, 500}, kTypeHammer}, {{560, 500}, 1},  // exactly 200 away: taken
        {{650, 500}, 1},                             // 290 away but touches the type-1 piece
        {{360, 701}, 3},                             // 201 away: not taken
        {{160, 500}, 3},                             // 200 away
        {{250, 500}, 0},                             // 110 away
    };
    EXPECT_EQ(group(p, 0), (std::vector<std::size_t>{0, 1, 4, 5, 2}));
    // A hammer alone is a group of one.
    EXPECT_EQ(group({{{360, 500}, kTypeHammer}, {{600, 500}, 2}}, 0).size(), 1u);
}

// The search as its header states it, pass by pass over the whole list.
std::vector<std::size_t> plainGroup(const std::vector<PieceAt>& p, std::size_t tapped) {
    std::vector<std::size_t> g{tapped};
    std::vector<bool> in(p.size(), false);
    in[tapped] = true;
    if (p[tapped].type == kTypeHammer)
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!in[i] && centresTouch(p[i].pos, p[tapped].pos, kHammerReach)) {
                in[i] = true;
                g.push_back(i);
            }
    for (std::size_t next = 0; next < g.size(); ++next)
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!in[i] && p[i].type == p[g[next]].type &&
                centresTouch(p[i].pos, p[g[next]].pos, kTouchDistance)) {
                in[i] = true;
                g.push_back(i);
            }
    return g;
}

TEST(GroupSearch, AgreesWithThePlainSearchOnCrowdedBoxes) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(45, 675), y(45, 1100);
    std::uniform_int_distribution<unsigned> type(0, 3);
    for (int box = 0; box < 200; ++box) {
        std::vector<PieceAt> p(80);
        for (PieceAt& piece : p) piece = {{x(rng), y(rng)}, type(rng)};
        if (box % 10 == 0) p[box % 80].type = kTypeHammer;
        for (std::size_t tapped : {std::size_t(0), std::size_t(box % 80), std::size_t(79)})
            ASSERT_EQ(group(p, tapped), plainGroup(p, tapped))
                << "box " << box << " tap " << tapped;
    }
}

TEST(GroupSearch, BadIndexGivesNothing) {
    EXPECT_TRUE(group({{{0, 0}, 0}}, 1).empty());
}

TEST(LevelResult, StarsAtTheThresholds) {
    struct Case {
        uint32_t total, aim;
        int stars;
    };
    const Case cases[] = {
        {999, 1000, 0},
        {1000, 1000, 1},
        {1499, 1000, 1},
        {1500, 1000, 2},
        {1999, 1000, 2},
        {2000, 1000, 3},
        {0, 0, 3},
        {50, 0, 3},
        {4294967295u, 4294967295u, 1},  // the endless "aim": never more than one
    };
    for (const Case& c : cases)
        EXPECT_EQ(starsFor(c.total, c.aim), c.stars) << c.total << "/" << c.aim;
}

TEST(LevelResult, StarsNeverGoDownAndUnlockMovesOnlyForward) {
    EXPECT_EQ(starsToKeep(3, 1), 3);
    EXPECT_EQ(starsToKeep(1, 2), 2);
    EXPECT_EQ(starsToKeep(0, 1), 1);
    EXPECT_EQ(unlockedAfterWin(0, 0), 1);
    EXPECT_EQ(unlockedAfterWin(5, 2), 5);  // replaying an older level
    EXPECT_EQ(unlockedAfterWin(5, 5), 6);
    EXPECT_EQ(unlockedAfterWin(44, 44), 45);
}

// A "levelNum" below 0 (edited by hand, a flipped sign bit) still opens the first level, and
// winning it opens the second.
TEST(LevelResult, ANegativeLevelNumKeepsTheFirstLevelOpen) {
    struct Case {
        int saved;
        int open;
        int afterWinningTheFirst;
    };
    const Case cases[] = {{-1, 0, 1}, {INT_MIN, 0, 1}, {0, 0, 1}, {3, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(openLevelIndex(c.saved), c.open) << c.saved;
        EXPECT_EQ(unlockedAfterWin(c.saved, 0), c.afterWinningTheFirst) << c.saved;
    }
}

TEST(TimeBar, LossAndBonusPerLevelLength) {
    struct Case {
        int seconds;
        int bonus;
    };
    const Case cases[] = {{60, 3}, {45, 4}, {30, 6}, {200, 1}, {201, 0}, {1, 200}};
    for (const Case& c : cases) {
        float loss = barLossPerTick(c.seconds);
        EXPECT_FLOAT_EQ(loss, 100.0f / (c.seconds * 60.0f));
        EXPECT_EQ(timeItemBonus(loss), c.bonus) << c.seconds;
    }
    EXPECT_EQ(barLossPerTick(0), 0.0f);
}

TEST(TimeBar, BonusCapsAtFullAndDoesNothingOnAnEmptyBar) {
    EXPECT_FLOAT_EQ(barWithBonus(98, 3), 100);
    EXPECT_FLOAT_EQ(barWithBonus(50, 3), 53);
    EXPECT_FLOAT_EQ(barWithBonus(0, 3), 0);
    EXPECT_FLOAT_EQ(barWithBonus(-0.01f, 3), -0.01f);
}

TEST(TimeBar, DrainsToEmptyOnTheLastTickOfTheLevel) {
    // The bar subtracts the same float every tick; a level of T seconds must empty within a tick
    // of T × 60.
    for (int seconds : {30, 45, 60, 90, 120}) {
        float p = 100, loss = barLossPerTick(seconds);
        int ticks = 0;
        while (p > 0) {
            p -= loss;
            ++ticks;
        }
        EXPECT_NEAR(ticks, seconds * 60, 1) << seconds;
    }
}

TEST(LevelRecord, Checks) {
    struct Case {
        bool present;
        int time, aim, candy;
        bool ok;
        int candyTypes;
        bool clamped;
    };
    const Case cases[] = {
        {true, 60, 1000, 4, true, 4, false}, {false, 60, 1000, 4, false, 5, false},
        {true, 0, 1000, 4, false, 5, false}, {true, -5, 1000, 4, false, 5, false},
        {true, 60, 1000, 0, true, 1, true},  {true, 60, 1000, 9, true, 5, true},
        {true, 60, 1000, -1, true, 1, true},
    };
    for (const Case& c : cases) {
        LevelSetup s = checkLevel(c.present, 7, c.time, c.aim, c.candy);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.problem.empty(), c.ok);
        if (!s.ok) continue;
        EXPECT_EQ(s.candyTypes, c.candyTypes);
        EXPECT_EQ(s.candyTypesClamped, c.clamped);
    }
}

TEST(BoxRoom, DropsOnlyWhatFits) {
    struct Case {
        int popped, inBox, drop;
    };
    const Case cases[] = {
        {3, 33, 4}, {7, 40, 8}, {5, kBoxRoom - 3, 3}, {5, kBoxRoom, 0}, {5, kBoxRoom + 4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(piecesToDrop(c.popped, c.inBox), c.drop);
}

// --- a jammed box --------------------------------------------------------------------------------

namespace {

// A row on the floor, 90 apart, of the given types.
std::vector<PieceAt> row(std::initializer_list<unsigned> types) {
    std::vector<PieceAt> p;
    float x = 100;
    for (unsigned t : types) {
        p.push_back({{x, 200}, t});
        x += 90;
    }
    return p;
}

// Whether a tap on some candy of the box pops a group.
bool someGroupPops(const std::vector<PieceAt>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (isCandyType(p[i].type) && findGroup(p, i).size() >= std::size_t(kSmallestGroup))
            return true;
    return false;
}

}  // namespace

TEST(JammedBox, AnyPopSeesAGroupOfThreeOrAnItem) {
    struct Case {
        const char* what;
        std::vector<PieceAt> pieces;
        bool pops;
    };
    std::vector<PieceAt> apart = row({1, 1, 1});
    apart[2].pos.x += 1;  // 91 from its neighbour: still touches
    std::vector<PieceAt> broken = row({1, 1, 1});
    broken[2].pos.x += 3;  // 93: the chain breaks
    const Case cases[] = {
        {"empty box", {}, false},
        {"alternating colours", row({0, 1, 0, 1, 0, 1}), false},
        {"pairs only", row({0, 0, 1, 1, 2, 2}), false},
        {"a chain of three", row({0, 1, 1, 1, 0}), true},
        {"three touching at 91", apart, true},
        {"three with a gap of 93", broken, false},
        {"an item alone", row({kTypeGoldCoin}), true},
        {"a time item among pairs", row({0, 0, kTypeTime, 1, 1}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(anyPop(c.pieces), c.pops);
        if (std::any_of(c.pieces.begin(), c.pieces.end(),
                        [](const PieceAt& p) { return isItemType(p.type); }))
            continue;
        EXPECT_EQ(someGroupPops(c.pieces), c.pops) << "agrees with the group search";
    }
}

TEST(JammedBox, UnjamMakesAGroupWithOneDrawAndChangesAsLittleAsItMust) {
    struct Case {
        const char* what;
        std::vector<PieceAt> pieces;
        int draw;  // what the game's draw answers
        std::size_t centre;
        std::size_t repainted;
    };
    const Case cases[] = {
        // Crowded candies are those with two neighbours: indices 1 to 4 of six in a row.
        {"alternating, first crowded candy", row({0, 1, 0, 1, 0, 1}), 0, 1, 2},
        {"alternating, last crowded candy", row({0, 1, 0, 1, 0, 1}), 3, 4, 2},
        {"a pair needs one more", row({2, 2, 3, 4}), 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int draws = 0;
        Unjam u = unjamBox(c.pieces, 5, [&](int a, int b) {
            ++draws;
            EXPECT_LE(a, c.draw);
            EXPECT_GE(b, c.draw);
            return c.draw;
        });
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(u.freshDrops, 0);
        EXPECT_EQ(u.centre, c.centre);
        EXPECT_EQ(u.colour, c.pieces[c.centre].type);
        EXPECT_EQ(u.repaint.size(), c.repainted);
        std::vector<PieceAt> after = c.pieces;
        for (std::size_t k : u.repaint) after[k].type = u.colour;
        EXPECT_TRUE(anyPop(after));
        EXPECT_GE(findGroup(after, u.centre).size(), std::size_t(kSmallestGroup));
    }
}

TEST(JammedBox, APieceWithoutTwoNeighboursGetsFreshCandiesOfADrawnColour) {
    for (const std::vector<PieceAt>& sparse :
         {std::vector<PieceAt>{}, std::vector<PieceAt>{{{100, 200}, 0}, {{400, 200}, 1}}}) {
        Unjam u = unjamBox(sparse, 3, [](int a, int b) {
            EXPECT_EQ(a, 0);
            EXPECT_EQ(b, 2) << "only the colours in play";
            return 2;
        });
        EXPECT_EQ(u.freshDrops, kSmallestGroup);
        EXPECT_EQ(u.colour, 2u);
        EXPECT_TRUE(u.repaint.empty());
    }
}

TEST(Notices, StayWholeInsideTheScreenWhenRisen) {
    struct Case {
        Vec2 wanted;
        float w, h;
        Vec2 placed;
    };
    const Case cases[] = {
        {{360, 600}, 200, 60, {360, 600}},    // well inside: as asked
        {{700, 600}, 200, 60, {620, 600}},    // by the right wall
        {{5, 600}, 200, 60, {100, 600}},      // by the left wall
        {{360, 1270}, 200, 60, {360, 1200}},  // at the top: room for the rise
        {{360, 0}, 200, 60, {360, 30}},       // at the bottom
        {{100, 600}, 900, 60, {360, 600}},    // wider than the screen: centred
    };
    for (const Case& c : cases) {
        Vec2 p = noticePosition(c.wanted, c.w, c.h);
        EXPECT_FLOAT_EQ(p.x, c.placed.x);
        EXPECT_FLOAT_EQ(p.y, c.placed.y);
    }
}
