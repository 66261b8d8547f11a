/*
 * Computes the rules of play as plain functions of their arguments, with no state kept between
 * calls. The group search, the jam test and the unjam choice all measure distance through
 * centresTouch, so they agree on which pieces touch. They return indices into the caller's list,
 * which hold only while that list keeps its order. The rest is arithmetic for drops, stars,
 * unlocking and the time bar, plus a check that turns a raw level record into a usable setup or a
 * reason for refusing it.
 */
#include "gameplay/GameRules.h"

#include <algorithm>
#include <cmath>

namespace gamerules {

// Anything outside the candy range passes at once: a hammer that gathered only itself goes, while
// a candy with one partner (size 2) stays.
bool groupPops(unsigned tappedType, std::size_t size) {
    return !isCandyType(tappedType) || size >= std::size_t(kSmallestGroup);
}

bool centresTouch(engine::Vec2 a, engine::Vec2 b, float reach) {
    // In double so that a distance written as 92.0 in the level's own units compares exactly.
    double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    // Comparing squares avoids a root and its rounding: at reach 92 the limit is 8464, which a
    // distance of 92 meets and 92.5 (8556.25) exceeds.
    return dx * dx + dy * dy <= double(reach) * double(reach);
}

std::vector<std::size_t> findGroup(const std::vector<PieceAt>& pieces, std::size_t tapped) {
    std::vector<std::size_t> group;
    if (tapped >= pieces.size()) return group;
    // Room for the largest group and list up front: a big pop's search allocates a handful of
    // times, not once per doubling.
    group.reserve(pieces.size());
    std::vector<char> member(pieces.size(), 0);
    auto join = [&](std::size_t i) {
        member[i] = 1;
        group.push_back(i);
    };
    join(tapped);
    // Runs before the waiting lists are built, so pieces caught here are left out of them. Each
    // one caught then spreads through its own type in the walk below, which can carry the group
    // well beyond the hammer's reach.
    if (pieces[tapped].type == kTypeHammer) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (!member[i] && centresTouch(pieces[i].pos, pieces[tapped].pos, kHammerReach))
                join(i);
    }
    // Each type's pieces that are not members yet, in list order: a member looks only at what is
    // left of its own kind, and a piece that joins is looked at no more (a thirty-piece group in
    // a full box would otherwise compare every pair).
    struct Waiting {
        unsigned type;
        std::vector<std::size_t> pieces;
    };
    std::vector<Waiting> waiting;
    waiting.reserve(kTypeUnset + 1);
    auto of = [&](unsigned type) -> std::vector<std::size_t>& {
        for (Waiting& w : waiting)
            if (w.type == type) return w.pieces;
        std::vector<std::size_t>& left = waiting.emplace_back(Waiting{type, {}}).pieces;
        left.reserve(pieces.size());
        return left;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!member[i]) of(pieces[i].type).push_back(i);
    // The group doubles as the queue: join appends to it while this loop runs, so the walk ends
    // only when no member adds another. The size must be read afresh on each turn.
    for (std::size_t next = 0; next < group.size(); ++next) {
        const PieceAt& from = pieces[group[next]];
        std::vector<std::size_t>& left = of(from.type);
        std::size_t kept = 0;
        // Pieces that stay are shifted to the front in their old order. With {2, 5, 7} waiting and
        // 5 touching, 5 joins, the list becomes {2, 7} and kept is 2.
        for (std::size_t k = 0; k < left.size(); ++k) {
            if (centresTouch(pieces[left[k]].pos, from.pos, kTouchDistance))
                join(left[k]);
            else
                left[kept++] = left[k];
        }
        left.resize(kept);
    }
    return group;
}

bool anyPop(const std::vector<PieceAt>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (isItemType(pieces[i].type)) return true;
        if (!isCandyType(pieces[i].type)) continue;
        int same = 0;
        // The count sits last in the condition, so only touching pieces of the same type raise it.
        // The two neighbours need not touch each other: centres at x 0, 90 and 180 pass through
        // the middle one.
        for (std::size_t k = 0; k < pieces.size(); ++k)
            if (k != i && pieces[k].type == pieces[i].type &&
                centresTouch(pieces[k].pos, pieces[i].pos, kTouchDistance) && ++same == 2)
                return true;
    }
    return false;
}

std::vector<Crowded> crowdedCandies(const std::vector<PieceAt>& pieces) {
    std::vector<Crowded> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!isCandyType(pieces[i].type)) continue;
        Crowded c{i, {}};
        for (std::size_t k = 0; k < pieces.size(); ++k)
            if (k != i && isCandyType(pieces[k].type) &&
                centresTouch(pieces[k].pos, pieces[i].pos, kTouchDistance))
                c.near.push_back(k);
        if (c.near.size() >= 2) out.push_back(std::move(c));
    }
    return out;
}

// Needs an entry that crowdedCandies made from this same list; its two or more neighbours
// guarantee enough pieces to repaint. If one neighbour already matches the centre, needed falls
// from 2 to 1 and only the first other one changes.
Unjam unjamAround(const std::vector<PieceAt>& pieces, const Crowded& at) {
    Unjam u;
    u.centre = at.centre;
    u.colour = pieces[at.centre].type;
    // A neighbour of the centre's colour already counts; only the others change.
    int needed = kSmallestGroup - 1;
    for (std::size_t k : at.near)
        if (pieces[k].type == u.colour) --needed;
    for (std::size_t k : at.near)
        if (needed > 0 && pieces[k].type != u.colour) {
            u.repaint.push_back(k);
            --needed;
        }
    return u;
}

engine::Vec2 insideScreen(engine::Vec2 wanted, float width, float height, float headroom) {
    auto inside = [](float v, float lo, float hi) {
        // std::clamp requires lo <= hi, which fails for a picture wider than the space: at width
        // 800 the bounds are 400 and 320, and the middle, 360, is used.
        return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
    };
    return {inside(wanted.x, width / 2, engine::kDesignWidth - width / 2),
            inside(wanted.y, height / 2, engine::kDesignHeight - headroom - height / 2)};
}

engine::Vec2 noticePosition(engine::Vec2 wanted, float width, float height) {
    return insideScreen(wanted, width, height, kNoticeRise);
}

int piecesToDrop(int popped, int inBox, int room) {
    // After 3 pops with room for 70, a box of 60 gets 4 new pieces, one of 67 gets 3, and one
    // already over the limit gets none.
    return std::clamp(room - inBox, 0, popped + 1);
}

int starsFor(uint32_t total, uint32_t aim) {
    // Compared as integers, so rounding to float cannot turn a narrow loss into a win. For an aim
    // of 1000, 1499 earns one star, 1500 two and 2000 three.
    if (total < aim) return 0;
    float t = float(total), a = float(aim);
    if (t >= a + a) return 3;
    if (t >= a * 1.5f) return 2;
    return 1;
}

int starsToKeep(int saved, int earned) {
    return std::max(saved, earned);
}

int openLevelIndex(int savedLevelNum) {
    return std::max(savedLevelNum, 0);
}

int unlockedAfterWin(int savedLevelNum, uint32_t index) {
    const int open = openLevelIndex(savedLevelNum);
    // The cast is sound because openLevelIndex never returns a negative. With 4 saved, winning
    // level 4 gives 5, while replaying level 2 leaves 4.
    if (index >= uint32_t(open)) return int(index) + 1;
    return open;
}

float barLossPerTick(int seconds) {
    return seconds > 0 ? 100.0f / (float(seconds) * 60.0f) : 0.0f;
}

int timeItemBonus(float lossPerTick) {
    // The cast drops the fraction: a 60-second level loses about 0.028 points per tick, 3.33 over
    // 120 ticks, so the bonus is 3.
    return int(2.0f * 60.0f * lossPerTick);
}

float barWithBonus(float percent, int bonus) {
    // An empty bar stays empty whatever the bonus; otherwise the cap applies, so 98 plus 3 gives
    // 100.
    if (percent <= 0.0f) return percent;
    return std::min(percent + float(bonus), 100.0f);
}

LevelSetup checkLevel(bool present, int index, int pTime, int pScoreAim, int pCandyType) {
    LevelSetup s;
    if (!present) {
        s.problem = "no level record for index " + std::to_string(index);
        return s;
    }
    if (pTime <= 0) {
        s.problem = "level " + std::to_string(index) + " has no time (P_Time " +
                    std::to_string(pTime) + ")";
        return s;
    }
    s.ok = true;
    s.timeSeconds = pTime;
    s.aim = uint32_t(pScoreAim);
    // A colour count out of range does not refuse the level: 7 becomes 5 and 0 becomes 1, with the
    // flag telling the caller it was changed.
    s.candyTypes = std::clamp(pCandyType, 1, 5);
    s.candyTypesClamped = s.candyTypes != pCandyType;
    return s;
}

}  // namespace gamerules
