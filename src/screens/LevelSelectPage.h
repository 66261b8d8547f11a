// Screens: one page of the level selection, fifteen cards with their numbers, locks and stars.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class LevelSelectPage : public engine::Node {
public:
    // Page p holds the level indices 15p to 15p + 14; null when the page cannot be built.
    static LevelSelectPage* create(const std::string& background, int page);
    bool initLevelPage(const std::string& background, int page);

    void showLevelStar(int stars, engine::Vec2 centre);
    void menuStartCallback(engine::Ref* sender);
    void menuLockCallback(engine::Ref* sender);

    static constexpr int kCardsPerPage = 15;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 3;
};
