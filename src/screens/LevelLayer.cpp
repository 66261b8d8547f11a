#include "screens/LevelLayer.h"

#include <cmath>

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

bool LevelLayer::onTouchBegan(Touch* touch, Event*) {
    posTouchBegin = touch->getLocation();
    posTouchLast = posTouchBegin;
    return true;
}

void LevelLayer::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    const float d = p.x - posTouchLast.x;
    if (std::fabs(d) >= kMinStep) setPosition(getPosition().x + d, getPosition().y);
    posTouchLast = p;
}

void LevelLayer::onTouchEnded(Touch* touch, Event*) {
    posTouchEnd = touch->getLocation();
    const float dist = posTouchEnd.distance(posTouchBegin);
    const float m1 = pageMarkWidth();
    if (dist < kMinStep) return;

    const int offset = static_cast<int>(getPosition().x + iCurrNode * sizeWin.width);
    if (offset > m1) {
        if (iCurrNode > 0) {
            --iCurrNode;
            moveCurrentPageMark(-m1);
        }
    } else if (offset < -m1) {
        if (iCurrNode < iCountNode - 1) {
            ++iCurrNode;
            moveCurrentPageMark(m1);
        }
    }
    goToCurrNode();
}

void LevelLayer::onTouchCancelled(Touch*, Event*) {
    // The stroke never finished: put the page back rather than leave it half dragged.
    goToCurrNode();
}

float LevelLayer::pageMarkWidth() const {
    return pictureWidth("images/game/page_mark1.png", kFallbackMarkWidth);
}

void LevelLayer::moveCurrentPageMark(float dx) {
    LevelScene* scene = LevelScene::getInstance();
    if (!scene) return;
    if (Node* mark = scene->getChildByTag(LevelScene::kTagPageMark))
        mark->setPosition(mark->getPosition().x + dx, mark->getPosition().y);
}
