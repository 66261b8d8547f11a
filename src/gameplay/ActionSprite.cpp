/*
 * Turns touches on a sprite into clicks. onEnter registers a one-by-one listener whose four
 * closures forward to the onTouch methods, and onExit removes it. onTouchBegin claims a touch by
 * the enabled switch and the hit test; onTouchEnded repeats the hit test and calls the click
 * callback if the touch still lies on the sprite. Began, moved, ended and cancelled also go to the
 * capture callback through capture().
 */
#include "gameplay/ActionSprite.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/render/Texture.h"
#include "engine/resource/SpriteFrameCache.h"

namespace {

// The node's box in its parent's space, then each visible child's in the node's space.
bool hitTest(engine::Node* node, engine::Vec2 world) {
    engine::Node* parent = node->getParent();
    if (!parent) return false;
    if (node->getBoundingBox().containsPoint(parent->convertToNodeSpace(world))) return true;
    // A child may stick out of the node's box, so children are tried after the box itself misses.
    // A hidden child rules out its whole branch.
    for (const auto& child : node->getChildren())
        if (child->isVisible() && hitTest(child.get(), world)) return true;
    return false;
}

}  // namespace

ActionSprite::ActionSprite() = default;
ActionSprite::~ActionSprite() = default;

bool ActionSprite::init() {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    bToucheEnable = true;
    return true;
}

void ActionSprite::setTouchCallback(TouchCallback cb, engine::Ref* target) {
    touchEventCallback = std::move(cb);
    touchTarget_ = target;
}

void ActionSprite::setCaptureCallback(CaptureCallback cb, engine::Ref* target) {
    captureEventCallback = std::move(cb);
    captureTarget_ = target;
}

bool ActionSprite::isContainTouchPoint(engine::Vec2 worldPoint) {
    return hitTest(this, worldPoint);
}

bool ActionSprite::isContainTouchPoint(engine::Touch* touch) {
    return touch && isContainTouchPoint(touch->getLocation());
}

void ActionSprite::capture(int phase, engine::Touch* touch, engine::Event* event) {
    if (captureEventCallback && captureTarget_) captureEventCallback(phase, touch, event);
}

bool ActionSprite::onTouchBegin(engine::Touch* touch, engine::Event* event) {
    // The switch is read only here: a sprite disabled while a claimed touch is down still clicks
    // when that touch ends on it.
    if (!bToucheEnable || !isContainTouchPoint(touch)) return false;
    capture(kPhaseBegan, touch, event);
    return true;
}

void ActionSprite::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    capture(kPhaseMoved, touch, event);
}

void ActionSprite::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Keep ourselves alive through the click: it may pop this very piece.
    engine::RefPtr<ActionSprite> keep(this);
    if (isContainTouchPoint(touch) && touchEventCallback && touchTarget_)
        touchEventCallback(this, touch, event);
    // Reported after the click, and also when the touch ended off the sprite. Without the hold
    // above, a click that frees the piece would leave this line reading a dead object.
    capture(kPhaseEnded, touch, event);
}

void ActionSprite::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    capture(kPhaseCancelled, touch, event);
}

void ActionSprite::onEnter() {
    engine::Sprite::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The closures hold a bare pointer to the sprite, so the listener must not outlive it; onExit
    // sees to that.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegin(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

void ActionSprite::onExit() {
    // Each onEnter makes a new listener. If the old one stayed, a sprite that left and came back
    // would hear each touch twice.
    engine::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Sprite::onExit();
}
