// Screens: the result of a won level, with its score, best score and stars (the places of the
// stars not earned shown empty). The back key leads to the start screen, as the first button.
#pragma once

#include "frame/BasicLayer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class LayerGameOver : public BasicLayer {
public:
    static LayerGameOver* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void initView();
    void initVariables() {}
    void initBackGround();
    void initUI();

    void showLevelStar(int stars, engine::Vec2 centre);
    void addEffect(engine::Sprite* star, float step, int order);
    // Shows that this result gave one skill of each kind, when it did.
    void showSkillGift();

    void onGameMode(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameRestart(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameContinue(engine::Node* node, engine::Touch* touch, engine::Event* event);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    static constexpr int kLastPassIndex = 44;
    static constexpr int kTagGift = 71;
    static constexpr int kTagEmptyStar = 72;  // each place of a star not earned
};
