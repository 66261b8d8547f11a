// Gameplay: the candy box — the game scene, its physics box, the pieces, the candy manager, the
// effects and the autoplay bots. This header holds the rules of play that need no engine: the group
// search, the result of a level, the time bar's arithmetic, the checks on a level record and the
// room left in the box. The classes use these, and the tests pin them down without a scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace gamerules {

// --- the box -------------------------------------------------------------------------------------

inline constexpr float kPieceRadius = 45.0f;
// Two pieces whose centres are at most this far apart touch for the group search (circles of
// radius 45 touch at 90; the margin forgives a heap that has not quite settled).
inline constexpr float kTouchDistance = 92.0f;
// A tapped hammer takes every piece whose centre is this close, whatever its type.
inline constexpr float kHammerReach = 200.0f;
inline constexpr int kSmallestGroup = 3;
inline constexpr int kPointsPerPiece = 50;
inline constexpr float kDropLineY = 1090.0f;
inline constexpr int kDropMinX = 10;
inline constexpr int kDropMaxX = 710;
inline constexpr float kFullLineY = 1100.0f;
// Endless mode judges the box only once it holds more than this many pieces.
inline constexpr int kEndlessJudgeAbove = 70;
// How many pieces level mode lets the box hold. Measured with the greedy bot over 40 s of play
// (bench_gameplay, BM_RoomInTheBox): with 70 no two settled pieces sink more than 10 units into
// each other; with 80 they reach 20, with 85 35, and without a limit the box crams 286 pieces
// 68 units deep. A heap of random drops reaches the lid between 74 and 88 pieces.
inline constexpr int kBoxRoom = 70;
// Ticks a piece must stay at or above the drop line before the box counts as full (one second).
inline constexpr int kFullBoxTicks = 60;

enum PieceType : unsigned {
    kCandyFirst = 0,
    kCandyLast = 4,
    kTypeHammer = 5,
    kTypeTime = 6,
    kTypeGoldCoin = 7,
    kTypeColorBomb = 8,
    kTypeUnset = 10,
};

inline bool isCandyType(unsigned t) {
    return t <= kCandyLast;
}
inline bool isItemType(unsigned t) {
    return t >= kTypeHammer && t <= kTypeColorBomb;
}

// --- the group search ----------------------------------------------------------------------------

struct PieceAt {
    engine::Vec2 pos;
    unsigned type = 0;
};

// The group a tap on pieces[tapped] gathers, as indices into pieces in the order of discovery: the
// tapped piece first; for a hammer, then every piece within kHammerReach in list order; then, pass
// by pass, each member pulls in (in list order) the pieces of its own type within kTouchDistance
// that are not members yet. Members found in a pass are visited in the next, so this is a
// breadth-first walk. An index out of range gives an empty group.
std::vector<std::size_t> findGroup(const std::vector<PieceAt>& pieces, std::size_t tapped);

// Whether a tap on a piece of `tappedType` that gathered `size` pieces pops them: a candy's group
// needs kSmallestGroup, an item's goes whatever its size.
bool groupPops(unsigned tappedType, std::size_t size);

// Whether two centres touch for the search; exact at the edge (92.0 touches, 92.5 does not).
bool centresTouch(engine::Vec2 a, engine::Vec2 b, float reach);

// Pieces that drop in after a group of popped pieces in level mode: one more than popped, but
// never more than the box has room for (`inBox` counts what is left after the pop).
int piecesToDrop(int popped, int inBox, int room = kBoxRoom);

// --- a jammed box and a missed tap ---------------------------------------------------------------

// Whether some tap can pop or use something: an item lies in the box, or a candy has two pieces of
// its own colour within kTouchDistance (every group of three has such a member).
bool anyPop(const std::vector<PieceAt>& pieces);

// A box with nothing to pop for this long is jammed (half a second: pieces still falling in get
// their chance to meet).
inline constexpr int kJamGraceTicks = 30;
// What the box says as it frees itself (a row of the string table).
inline constexpr const char* kNothingToPopKey = "notice.nothing_to_pop";

// What frees a jammed box. Either pieces change colour: `repaint` (indices into the pieces) take
// `colour`, which makes a group of three around pieces[centre]; or, when no candy has two
// neighbours, `freshDrops` candies of `colour` drop in together at the top.
struct Unjam {
    std::size_t centre = 0;
    std::vector<std::size_t> repaint;
    unsigned colour = 0;
    int freshDrops = 0;
};
inline constexpr int kUnjamFreshDrops = kSmallestGroup;

// `rand(a, b)` is the game's seeded draw (both bounds included); one draw is made. `colours` is the
// number of candy colours in play (1 to 5).
template <class Rand>
Unjam unjamBox(const std::vector<PieceAt>& pieces, int colours, Rand&& rand);

// After a tap that pops nothing, taps on pieces are refused for this long (half a second): a
// careful player hardly notices, a masher loses most of his taps.
inline constexpr int kMissLockTicks = 30;

// --- notices -------------------------------------------------------------------------------------

// How far a floating notice rises before it fades.
inline constexpr float kNoticeRise = 50.0f;
// Where a picture of this size centred at `wanted` goes so that all of it stays inside the
// 720 x 1280 design space with `headroom` to spare above (centred when it is wider or taller than
// the space).
engine::Vec2 insideScreen(engine::Vec2 wanted, float width, float height, float headroom = 0);
// Where a notice of this size shown at `wanted` goes so that all of it, risen, stays inside.
engine::Vec2 noticePosition(engine::Vec2 wanted, float width, float height);

// --- a level's result ----------------------------------------------------------------------------

// 0 for a lost level; else 1, 2 or 3 stars. The thresholds are compared in single precision, as
// the scores are shown: 2× the aim for three stars, 1.5× for two.
int starsFor(uint32_t total, uint32_t aim);
// The stars to keep for a level: never fewer than it had.
int starsToKeep(int saved, int earned);
// The furthest open level index for a saved "levelNum": the first level is always open, whatever
// a hand edit or a damaged file left there.
int openLevelIndex(int savedLevelNum);
// "levelNum" after winning level `index`: one past it when it was the furthest open.
int unlockedAfterWin(int savedLevelNum, uint32_t index);

// --- the time bar --------------------------------------------------------------------------------

// Percentage points the bar loses per tick for a level of `seconds`.
float barLossPerTick(int seconds);
// The time item's bonus: two seconds' worth of bar, cut to whole percentage points.
int timeItemBonus(float lossPerTick);
// The bar after a time item: grows by the bonus up to 100, unless it is already empty.
float barWithBonus(float percent, int bonus);

// --- the level record ----------------------------------------------------------------------------

struct LevelSetup {
    bool ok = false;
    std::string problem;  // why the level cannot open, for the log
    int timeSeconds = 0;
    uint32_t aim = 0;
    int candyTypes = 5;  // colours in play, 1 to 5
    bool candyTypesClamped = false;
};

// Checks what a level record gives before a scene is built on it. `present` is false when the
// table has no record for the index.
LevelSetup checkLevel(bool present, int index, int pTime, int pScoreAim, int pCandyType);

// The candies with two candies (of any colour) within kTouchDistance, each with those neighbours in
// list order; what unjamBox draws from.
struct Crowded {
    std::size_t centre;
    std::vector<std::size_t> near;
};
std::vector<Crowded> crowdedCandies(const std::vector<PieceAt>& pieces);
Unjam unjamAround(const std::vector<PieceAt>& pieces, const Crowded& at);

template <class Rand>
Unjam unjamBox(const std::vector<PieceAt>& pieces, int colours, Rand&& rand) {
    std::vector<Crowded> crowded = crowdedCandies(pieces);
    if (crowded.empty()) {
        Unjam u;
        u.freshDrops = kUnjamFreshDrops;
        u.colour = unsigned(rand(0, colours - 1));
        return u;
    }
    return unjamAround(pieces, crowded[std::size_t(rand(0, int(crowded.size()) - 1))]);
}

}  // namespace gamerules
