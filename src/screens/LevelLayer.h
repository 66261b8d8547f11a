// Screens: the scroller of the level selection, holding the pages side by side.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// A touch becomes a drag once it is kSwipeDistance from where it began, wherever it began (on a
// card too: the cards give such a touch up) and however slowly it got there; from then on the
// pages follow the finger sideways. At the end of a drag it flips to the neighbouring page when
// the layer was dragged further than the width of the current-page mark, and slides to the page
// it settled on. Keys, the wheel and the page marks turn pages through turnTo.
class LevelLayer : public engine::Layer {
public:
    static LevelLayer* create();
    bool init() override;

    // Places the page to the right of the pages added before; null is skipped.
    void addNode(engine::Node* node);
    void goToCurrNode();
    // Slides to that page (kept within the pages there are) and moves the current-page mark.
    void turnTo(int page);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int getCountNode() const { return iCountNode; }
    int getCurrNode() const { return iCurrNode; }

    static constexpr float kSwipeDistance = 20;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr int kTagSlide = 0x51de;

private:
    // The flip threshold: the width of the current-page mark.
    float pageMarkWidth() const;
    void moveCurrentPageMark(float dx);

    bool dragging_ = false;
    int iCountNode = 0;
    int iCurrNode = 0;
    engine::Vec2 posTouchBegin;
    engine::Vec2 posTouchEnd;
    engine::Vec2 posTouchLast;
    engine::Size sizeWin;
};
