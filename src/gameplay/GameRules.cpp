#include "gameplay/GameRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gamerules {

bool centresTouch(engine::Vec2 a, engine::Vec2 b, float reach) {
    // In double so that a distance written as 92.0 in the level's own units compares exactly.
    double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return dx * dx + dy * dy <= double(reach) * double(reach);
}

std::vector<std::size_t> findGroup(const std::vector<PieceAt>& pieces, std::size_t tapped) {
    std::vector<std::size_t> group;
    if (tapped >= pieces.size()) return group;
    std::vector<char> member(pieces.size(), 0);
    auto join = [&](std::size_t i) {
        member[i] = 1;
        group.push_back(i);
    };
    join(tapped);
    if (pieces[tapped].type == kTypeHammer) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (!member[i] && centresTouch(pieces[i].pos, pieces[tapped].pos, kHammerReach))
                join(i);
    }
    // The pieces of each type in list order, so that a member looks only at its own kind (a
    // thirty-piece group in a full box would otherwise look at every piece thirty times).
    std::vector<std::size_t> byType(pieces.size());
    std::iota(byType.begin(), byType.end(), std::size_t(0));
    auto typeOf = [&](std::size_t i) { return pieces[i].type; };
    std::stable_sort(byType.begin(), byType.end(),
                     [&](std::size_t a, std::size_t b) { return typeOf(a) < typeOf(b); });
    for (std::size_t next = 0; next < group.size(); ++next) {
        const PieceAt& from = pieces[group[next]];
        auto first = std::lower_bound(byType.begin(), byType.end(), from.type,
                                      [&](std::size_t i, unsigned t) { return typeOf(i) < t; });
        for (auto it = first; it != byType.end() && typeOf(*it) == from.type; ++it) {
            if (!member[*it] && centresTouch(pieces[*it].pos, from.pos, kTouchDistance)) join(*it);
        }
    }
    return group;
}

int piecesToDrop(int popped, int inBox, int room) {
    return std::clamp(room - inBox, 0, popped + 1);
}

int starsFor(uint32_t total, uint32_t aim) {
    if (total < aim) return 0;
    float t = float(total), a = float(aim);
    if (t >= a + a) return 3;
    if (t >= a * 1.5f) return 2;
    return 1;
}

int starsToKeep(int saved, int earned) {
    return std::max(saved, earned);
}

int unlockedAfterWin(int savedLevelNum, uint32_t index) {
    if (index >= uint32_t(savedLevelNum)) return int(index) + 1;
    return savedLevelNum;
}

float barLossPerTick(int seconds) {
    return seconds > 0 ? 100.0f / (float(seconds) * 60.0f) : 0.0f;
}

int timeItemBonus(float lossPerTick) {
    return int(2.0f * 60.0f * lossPerTick);
}

float barWithBonus(float percent, int bonus) {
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
    s.candyTypes = std::clamp(pCandyType, 1, 5);
    s.candyTypesClamped = s.candyTypes != pCandyType;
    return s;
}

}  // namespace gamerules
