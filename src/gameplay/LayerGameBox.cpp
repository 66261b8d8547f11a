// The game layer's physics box and input: the walls, the touch recorder, the contact listener,
// the tilt and the pointer the preview follows.
#include "engine/Director.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/EventMouse.h"
#include "engine/event/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"

namespace {

constexpr engine::Size kBoxInside{engine::kDesignWidth, 976};
constexpr engine::Vec2 kBoxCentre{engine::kDesignWidth / 2, 650};
constexpr int kBoxZ = 10000;
constexpr int kTouchRecorderPriority = 5;
constexpr int kContactPriority = 1;

}  // namespace

void LayerGame::initPhysics() {
    engine::Node* walls = engine::Node::create();
    walls->setPhysicsBody(
        engine::PhysicsBody::createEdgeBox(kBoxInside, engine::PHYSICSBODY_MATERIAL_DEFAULT, 1));
    walls->setPosition(kBoxCentre);
    addChild(walls, kBoxZ);
}

void LayerGame::registerListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (!touchRecorder_) {
        auto* rec = engine::EventListenerTouchAllAtOnce::create();
        rec->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) pointer_.touchDown(t->getID(), t->getLocation());
        };
        rec->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) pointer_.touchMoved(t->getID(), t->getLocation());
        };
        rec->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) {
                setposTouch(convertToNodeSpace(t->getLocation()));
                pointer_.touchUp(t->getID());
            }
        };
        rec->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches,
                                         engine::Event*) {
            for (engine::Touch* t : touches) pointer_.touchUp(t->getID());
        };
        touchRecorder_ = rec;
        dispatcher.addEventListenerWithFixedPriority(rec, kTouchRecorderPriority);
    }
    if (!mouseListener_) {
        auto* mouse = engine::EventListenerMouse::create();
        mouse->onMouseMove = [this](engine::EventMouse* e) { pointer_.hover(e->getLocation()); };
        mouse->onMouseLeave = [this](engine::EventMouse*) { pointer_.hoverLeft(); };
        mouseListener_ = mouse;
        dispatcher.addEventListenerWithFixedPriority(mouse, kTouchRecorderPriority);
    }
    if (!contactListener_) {
        auto* contact = engine::EventListenerPhysicsContact::create();
        contact->onContactBegin = [](engine::PhysicsContact&) { return true; };
        contact->onContactPreSolve = [](engine::PhysicsContact&) { return true; };
        contact->onContactPostSolve = [](engine::PhysicsContact&) {};
        contact->onContactSeparate = [](engine::PhysicsContact&) {};
        contactListener_ = contact;
        dispatcher.addEventListenerWithFixedPriority(contact, kContactPriority);
    }
    auto* tilt = engine::EventListenerAcceleration::create(
        [this](const engine::Acceleration& a, engine::Event*) { onAcceleration(a.x, a.y); });
    dispatcher.addEventListenerWithSceneGraphPriority(tilt, this);
}

void LayerGame::removeListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (touchRecorder_) dispatcher.removeEventListener(touchRecorder_.get());
    if (contactListener_) dispatcher.removeEventListener(contactListener_.get());
    if (mouseListener_) dispatcher.removeEventListener(mouseListener_.get());
    touchRecorder_.reset();
    contactListener_.reset();
    mouseListener_.reset();
}

void LayerGame::refreshPreview() {
    std::optional<engine::Vec2> at = pointer_.at();
    if (!at || !candyManager || candyManager->getLayer() != this) {
        preview_.clear();
        return;
    }
    Candy* piece = candyManager->pieceAt(*at);
    preview_.show(this, candyManager->candyGroupThatPops(piece), convertToNodeSpace(*at));
}

void LayerGame::onAcceleration(double x, double y) {
    engine::Vec2 g = tilt_.gravityForSample(x, y);
    if (phyWorld) phyWorld->setGravity(g);
}
