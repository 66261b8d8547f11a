#include "frame/GameTouchNode.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

using engine::Event;
using engine::Node;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;

bool gameTouchHitTest(const Node* node, Vec2 worldPoint) {
    const Node* parent = node->getParent();
    if (!parent) return false;
    if (node->getBoundingBox().containsPoint(parent->convertToNodeSpace(worldPoint))) return true;
    for (const RefPtr<Node>& child : node->getChildren())
        if (child->isVisible() && gameTouchHitTest(child.get(), worldPoint)) return true;
    return false;
}

GameTouchNode::~GameTouchNode() = default;

bool GameTouchNode::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    bToucheEnable = true;
    return true;
}

void GameTouchNode::addTouchEventListener(TouchEventCallback callback, engine::Ref* target) {
    // The new target is held before the old one goes, so re-registering the same target is safe.
    RefPtr<engine::Ref> keep(target);
    touchEventCallback = std::move(callback);
    touchTarget_ = keep;
}

void GameTouchNode::addCaptureEventListener(CaptureEventCallback callback, engine::Ref* target) {
    RefPtr<engine::Ref> keep(target);
    captureEventCallback = std::move(callback);
    captureTarget_ = keep;
}

bool GameTouchNode::isContainTouchPoint(Vec2 worldPoint) {
    return gameTouchHitTest(this, worldPoint);
}

bool GameTouchNode::isContainTouchPoint(Touch* touch) {
    return touch && isContainTouchPoint(touch->getLocation());
}

// A callback may close the screen that holds this node, which cleans the node up and drops the
// callback while it runs: it is called from a copy, with its target and this node held.
void GameTouchNode::callClick(Touch* touch, Event* event) {
    if (!touchEventCallback) return;
    RefPtr<Node> self(this);
    RefPtr<engine::Ref> target = touchTarget_;
    TouchEventCallback callback = touchEventCallback;
    callback(this, touch, event);
}

void GameTouchNode::callCapture(int phase, Touch* touch, Event* event) {
    if (!captureEventCallback) return;
    RefPtr<Node> self(this);
    RefPtr<engine::Ref> target = captureTarget_;
    CaptureEventCallback callback = captureEventCallback;
    callback(phase, touch, event);
}

bool GameTouchNode::onTouchBegin(Touch* touch, Event* event) {
    if (!bToucheEnable || !isContainTouchPoint(touch)) return false;
    callCapture(kTouchPhaseBegan, touch, event);
    return true;
}

void GameTouchNode::onTouchMoved(Touch* touch, Event* event) {
    callCapture(kTouchPhaseMoved, touch, event);
}

void GameTouchNode::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Node> self(this);
    if (isContainTouchPoint(touch)) callClick(touch, event);
    callCapture(kTouchPhaseEnded, touch, event);
}

void GameTouchNode::onTouchCancelled(Touch* touch, Event* event) {
    callCapture(kTouchPhaseCancelled, touch, event);
}

void GameTouchNode::onEnter() {
    Node::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegin(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

void GameTouchNode::onExit() {
    engine::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

void GameTouchNode::cleanup() {
    touchEventCallback = nullptr;
    captureEventCallback = nullptr;
    touchTarget_.reset();
    captureTarget_.reset();
    Node::cleanup();
}
