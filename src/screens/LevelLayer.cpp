/*
 * Moves a row of window-wide pages sideways, by finger or by request. Page i sits at i window
 * widths, so the layer rests at minus iCurrNode widths when that page shows. Touches drag the
 * layer freely; the end of a drag picks a page, and turnTo updates the index and the mark before
 * goToCurrNode slides there. The index therefore names the slide's target even while the layer is
 * still moving.
 */
#include "screens/LevelLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "screens/LevelScene.h"
#include "screens/PictureSize.h"

using namespace engine;

LevelLayer* LevelLayer::create() {
    return engine::create<LevelLayer>();
}

bool LevelLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
    sizeWin = Director::getInstance().getWinSize();
    return true;
}

void LevelLayer::addNode(Node* node) {
    if (!node) return;
    node->setContentSize(sizeWin);
    // With a window 720 wide, the pages land at 0, 720 and 1440. A null page takes no place, so
    // the next one closes the gap.
    node->setPosition(sizeWin.width * iCountNode, 0);
    addChild(node, 0);
    ++iCountNode;
}

void LevelLayer::goToCurrNode() {
    // A new slide replaces one still under way, so two never pull the layer at once.
    stopActionByTag(kTagSlide);
    Action* slide = MoveTo::create(kSlideSeconds, Vec2(-iCurrNode * sizeWin.width, 0));
    slide->setTag(kTagSlide);
    runAction(slide);
}

void LevelLayer::turnTo(int page) {
    if (iCountNode < 1) return;
    page = std::clamp(page, 0, iCountNode - 1);
    // The mark moves by the difference from the old page, so this must come before iCurrNode
    // changes. Past an end, the clamp makes the difference 0 and the layer merely slides back:
    // with three pages, turnTo(3) from page 2 stays on 2.
    moveCurrentPageMark(float(page - iCurrNode) * pageMarkWidth());
    iCurrNode = page;
    goToCurrNode();
}

bool LevelLayer::onTouchBegan(Touch* touch, Event*) {
    posTouchBegin = touch->getLocation();
    posTouchLast = posTouchBegin;
    dragging_ = false;
    return true;
}

void LevelLayer::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    // For a touch begun at x = 100, a move to 110 does nothing, one to 125 passes the 20 limit and
    // shifts the layer by the full 25, and a further one to 130 adds 5.
    float d = 0;
    if (dragging_) {
        d = p.x - posTouchLast.x;
    } else if (p.distance(posTouchBegin) >= kSwipeDistance) {
        // The drag takes the layer from wherever a slide had got it, and catches up with the
        // finger at once.
        dragging_ = true;
        stopActionByTag(kTagSlide);
        d = p.x - posTouchBegin.x;
    }
    setPosition(getPosition().x + d, getPosition().y);
    posTouchLast = p;
}

void LevelLayer::onTouchEnded(Touch* touch, Event* event) {
    // The end point counts as the stroke's last move: a touch may jump there.
    onTouchMoved(touch, event);
    posTouchEnd = touch->getLocation();
    if (!dragging_) return;
    dragging_ = false;

    const float m1 = pageMarkWidth();
    // This is the distance from the page's resting place, positive when pulled right. On page 1 of
    // a 720 wide window, a layer at -620 gives 100; with a mark 40 wide that exceeds the threshold
    // and turns to page 0.
    const int offset = static_cast<int>(getPosition().x + iCurrNode * sizeWin.width);
    if (offset > m1)
        turnTo(iCurrNode - 1);
    else if (offset < -m1)
        turnTo(iCurrNode + 1);
    else
        goToCurrNode();
}

void LevelLayer::onTouchCancelled(Touch*, Event*) {
    // The stroke never finished: put the page back rather than leave it half dragged.
    dragging_ = false;
    goToCurrNode();
}

float LevelLayer::pageMarkWidth() const {
    return pictureWidth("images/game/page_mark1.png", kFallbackMarkWidth);
}

// Shifts by the width of page_mark1, while LevelScene spaces the places by that of page_mark2, so
// the two pictures need equal widths for the mark to meet its place.
void LevelLayer::moveCurrentPageMark(float dx) {
    LevelScene* scene = LevelScene::getInstance();
    if (!scene) return;
    if (Node* mark = scene->getChildByTag(LevelScene::kTagPageMark))
        mark->setPosition(mark->getPosition().x + dx, mark->getPosition().y);
}
