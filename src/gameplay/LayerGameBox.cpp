// The game layer's physics box and input: the walls, the touch recorder, the contact listener and
// the tilt.
#include "engine/Director.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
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
        rec->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) setposTouch(convertToNodeSpace(t->getLocation()));
        };
        touchRecorder_ = rec;
        dispatcher.addEventListenerWithFixedPriority(rec, kTouchRecorderPriority);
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
    touchRecorder_.reset();
    contactListener_.reset();
}

void LayerGame::onAcceleration(double x, double y) {
    engine::Vec2 g = tilt_.gravityForSample(x, y);
    if (phyWorld) phyWorld->setGravity(g);
}
