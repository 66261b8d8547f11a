// Gameplay: what a reader outside play (the headless runner's dump, a result screen) may see of the
// game on screen, as plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class LayerGame;

struct GameView {
    struct Piece {
        unsigned type = 0;
        float x = 0, y = 0;
    };
    uint32_t mode = 0;   // 1 level, 2 endless
    uint32_t state = 0;  // 1 setting up, 2 ready-go, 3 playing, 4 paused, 5 over
    uint32_t level = 0;  // index, 0-based (0 in endless mode)
    uint32_t score = 0;
    uint32_t aim = 0;           // all bits set in endless mode
    std::optional<float> bar;   // the time bar's percentage, level mode only
    std::vector<Piece> pieces;  // in the candy manager's order
    // What a tap where the player points would pop: pieces and points (0 and 0 for nothing).
    int previewCount = 0;
    uint32_t previewPoints = 0;

    // The game scene on screen (inside a fade, the one it brings in), or nothing.
    static std::optional<GameView> ofRunningScene();
    static GameView of(const LayerGame& layer);
};
