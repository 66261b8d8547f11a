// Screens: the scroller of the level selection, holding the pages side by side.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// Follows quick sideways strokes only: a move step shorter than kMinStep is dropped, not summed.
// At the end of a stroke it flips to the neighbouring page when the layer was dragged further than
// the width of the current-page mark, and slides to the page it settled on.
class LevelLayer : public engine::Layer {
public:
    static LevelLayer* create();
    bool init() override;

    // Places the page to the right of the pages added before; null is skipped.
    void addNode(engine::Node* node);
    void goToCurrNode();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int getCountNode() const { return iCountNode; }
    int getCurrNode() const { return iCurrNode; }

    static constexpr float kMinStep = 20;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr int kTagSlide = 0x51de;

private:
    // The flip threshold: the width of the current-page mark.
    float pageMarkWidth() const;
    void moveCurrentPageMark(float dx);

    int iCountNode = 0;
    int iCurrNode = 0;
    engine::Vec2 posTouchBegin;
    engine::Vec2 posTouchEnd;
    engine::Vec2 posTouchLast;
    engine::Size sizeWin;
};
