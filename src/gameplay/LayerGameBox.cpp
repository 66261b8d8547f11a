// The game layer's physics box and input: the walls, the touch recorder, the contact listener,
// the tilt, the pointer the preview follows and the keys of play.
#include "engine/Director.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/EventMouse.h"
#include "engine/event/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "frame/ImageButton.h"
#include "frame/NearestInDirection.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"

namespace {

// Centred at y 650 with a height of 976, the box runs from y 162 (650 - 488) to y 1138 (650 +
// 488).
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

// The touch, mouse and contact listeners are held in members and made only while their member is
// null, so calling this again does not register them twice. Tilt and keys have no member; they are
// registered with the layer itself as their scene graph node. The handlers that capture this must
// not outlive the layer, which is why removeListeners has to take out the fixed-priority ones.
void LayerGame::registerListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (!touchRecorder_) {
        auto* rec = engine::EventListenerTouchAllAtOnce::create();
        rec->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            // A new touch takes the lead from the keys, so at the next refreshPreview the preview
            // leaves the key cursor. Moves and lifts don't need to do this, since a touch begins
            // first.
            keysLead_ = false;
            for (engine::Touch* t : touches) pointer_.touchDown(t->getID(), t->getLocation());
        };
        rec->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) pointer_.touchMoved(t->getID(), t->getLocation());
        };
        rec->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) {
                // posTouch is kept in layer space, while pointer_ receives locations as the touch
                // gives them and refreshPreview converts them later. When several fingers lift in
                // one event, the last in the list sets posTouch. A cancelled touch leaves it
                // unchanged.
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
        mouse->onMouseMove = [this](engine::EventMouse* e) {
            keysLead_ = false;
            pointer_.hover(e->getLocation());
        };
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
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        // Kept from the screens' focus, which would move over the skill and pause buttons.
        if (onKey(key)) event->stopPropagation();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

// The answer means "this key belongs to play", not "something happened". During the ready-go sign
// key 1 still returns true, although onSkillBomb then does nothing because skillsOpen wants the
// playing state. The layer check keeps keys from acting on a candy manager that is bound to
// another layer.
bool LayerGame::onKey(engine::KeyCode key) {
    if (iGameState != kStateReadyGo && iGameState != kStatePlaying) return false;
    if (!candyManager || candyManager->getLayer() != this) return false;
    using engine::KeyCode;
    constexpr KeyCode kSkillKeys[] = {KeyCode::Num1, KeyCode::Num2, KeyCode::Num3};
    // The index ties the two arrays together: key 1 clicks skillButtons_[0], the bomb, key 2 the
    // magic wand and key 3 the hammer. Reordering one array means reordering the other.
    for (int i = 0; i < 3; ++i) {
        if (key != kSkillKeys[i]) continue;
        // As a tap on the button would: the button's own handler.
        if (skillButtons_[i]) skillButtons_[i]->click();
        return true;
    }
    if (std::optional<engine::Vec2> dir = arrowDirection(key)) {
        keysLead_ = true;
        cursor_.step(this, *candyManager, dir);
        return true;
    }
    if (key != KeyCode::Space && key != KeyCode::Enter) return false;
    keysLead_ = true;
    // With no cursor on show, Space or Enter only asks for a step without a direction; no piece is
    // tapped until a later press.
    if (!cursor_.isShown()) {
        cursor_.step(this, *candyManager, std::nullopt);
    } else if (Candy* piece = cursor_.piece()) {
        // As a tap on the piece would: the candy manager's own handler.
        engine::RefPtr<Candy> keep(piece);
        // The handler may drop the piece from the game while it still runs; the local reference
        // holds the piece until the call has returned.
        candyManager->onPressCandy(piece, nullptr, nullptr);
    }
    return true;
}

// Clearing the members matters as much as removing the listeners: registerListeners makes new ones
// only where it finds null. A second call in a row does nothing.
void LayerGame::removeListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (touchRecorder_) dispatcher.removeEventListener(touchRecorder_.get());
    if (contactListener_) dispatcher.removeEventListener(contactListener_.get());
    if (mouseListener_) dispatcher.removeEventListener(mouseListener_.get());
    touchRecorder_.reset();
    contactListener_.reset();
    mouseListener_.reset();
}

// The key cursor is asked first and the pointer only if the cursor has no piece. Outside play, or
// when the pointer leads, follow gets null. The first branch uses candyManager without a check, so
// it relies on piece() being null after that.
void LayerGame::refreshPreview() {
    const bool inPlay = candyManager && candyManager->getLayer() == this &&
                        (iGameState == kStateReadyGo || iGameState == kStatePlaying);
    cursor_.follow(inPlay && keysLead_ ? candyManager : nullptr);
    if (Candy* piece = cursor_.piece()) {
        preview_.show(this, candyManager->candyGroupThatPops(piece), piece->getPosition());
        return;
    }
    std::optional<engine::Vec2> at = pointer_.at();
    if (!at || !inPlay) {
        preview_.clear();
        return;
    }
    // The piece is looked up with the point as pointer_ stored it, while the preview is placed in
    // layer space, hence the conversion in the next call only.
    Candy* piece = candyManager->pieceAt(*at);
    preview_.show(this, candyManager->candyGroupThatPops(piece), convertToNodeSpace(*at));
}

// Each sample moves the filter on, even with no world to receive the result. From rest, a steady 1
// g on x gives a gravity of 10 at the first sample (0.05 * 200), 19.5 at the second, and creeps
// towards 200.
void LayerGame::onAcceleration(double x, double y) {
    engine::Vec2 g = tilt_.gravityForSample(x, y);
    if (phyWorld) phyWorld->setGravity(g);
}
