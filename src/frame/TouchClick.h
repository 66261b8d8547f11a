// Frame: the click protocol every touchable thing of the game follows, on a plain node (buttons)
// or on a sprite (the pieces in the box).
//
// A click is a touch that begins on the node while it is enabled and ends on it, wherever it went
// in between; an optional capture callback sees every phase. The hit area is the node's box and,
// recursively, the boxes of its visible children. The node's listener does not swallow, so
// overlapping nodes all hear a touch, the top one first.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

// Capture phase codes.
enum GameTouchPhase {
    kTouchPhaseBegan = 1,
    kTouchPhaseMoved = 2,
    kTouchPhaseCancelled = 3,
    kTouchPhaseEnded = 4
};

// The recursive hit test: the node's box in its parent, else any visible child's (recursively).
// The node's own visibility is not looked at; a node without a parent is never hit.
bool gameTouchHitTest(const engine::Node* node, engine::Vec2 worldPoint);

// Base is the engine class the touchable derives from; Sender is what its click callback receives.
template <class Base, class Sender>
class TouchClick : public Base {
public:
    using TouchEventCallback = std::function<void(Sender*, engine::Touch*, engine::Event*)>;
    using CaptureEventCallback = std::function<void(int, engine::Touch*, engine::Event*)>;

    bool init() override {
        if (!Base::init()) return false;
        this->setCascadeOpacityEnabled(true);
        bToucheEnable = true;
        return true;
    }

    void setToucheEnable(bool enable) { bToucheEnable = enable; }
    bool isToucheEnable() const { return bToucheEnable; }

    // The click callback, a member function called on `target`; the node keeps the target alive
    // while it is registered. Registering again lets go of the previous target.
    // The callback keeps the member only and finds its target where the node holds it: small
    // enough for std::function's own room, so a board's pieces allocate nothing for it.
    template <class T>
    void addTouchEventListener(void (T::*handler)(Sender*, engine::Touch*, engine::Event*),
                               T* target) {
        addTouchEventListener(
            [handler](Sender* s, engine::Touch* t, engine::Event* e) {
                auto* self = static_cast<TouchClick*>(s);  // the node itself, as callClick sends it
                (static_cast<T*>(self->touchTarget_.get())->*handler)(s, t, e);
            },
            target);
    }
    void addTouchEventListener(TouchEventCallback callback, engine::Ref* target) {
        // The new target is held before the old one goes, so re-registering the same one is safe.
        engine::RefPtr<engine::Ref> keep(target);
        touchEventCallback = std::move(callback);
        touchTarget_ = std::move(keep);
    }

    template <class T>
    void addCaptureEventListener(void (T::*handler)(int, engine::Touch*, engine::Event*),
                                 T* target) {
        addCaptureEventListener(
            [target, handler](int phase, engine::Touch* t, engine::Event* e) {
                (target->*handler)(phase, t, e);
            },
            target);
    }
    void addCaptureEventListener(CaptureEventCallback callback, engine::Ref* target) {
        engine::RefPtr<engine::Ref> keep(target);
        captureEventCallback = std::move(callback);
        captureTarget_ = std::move(keep);
    }

    // A press that is no touch (a key on the focused button): the click callback, with no touch
    // and no event, as a tap would call it.
    void click() { callClick(nullptr, nullptr); }

    bool isContainTouchPoint(engine::Vec2 worldPoint) { return gameTouchHitTest(this, worldPoint); }
    bool isContainTouchPoint(engine::Touch* touch) {
        return touch && isContainTouchPoint(touch->getLocation());
    }

    // Claims only a touch on the hit area of an enabled node: the dispatcher does not ask about
    // any other (an override may claim less, never more).
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event) {
        if (!bToucheEnable || !isContainTouchPoint(touch)) return false;
        callCapture(kTouchPhaseBegan, touch, event);
        return true;
    }
    // Only a touch the node claimed ends here; whether it is enabled by now does not matter.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) {
        if (isContainTouchPoint(touch)) callClick(touch, event);
        callCapture(kTouchPhaseEnded, touch, event);
    }
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) {
        callCapture(kTouchPhaseMoved, touch, event);
    }
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event) {
        callCapture(kTouchPhaseCancelled, touch, event);
    }

    void onEnter() override {
        Base::onEnter();
        if (!listener_) listener_ = Listener::take(this);
        engine::Director::getInstance()
            .getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    void onExit() override {
        engine::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(this);
        Base::onExit();
    }
    // The callbacks' targets usually own this node (a screen and its button): letting them go
    // when the node is cleaned up on leaving its tree is what lets a replaced screen be freed.
    void cleanup() override {
        touchEventCallback = nullptr;
        captureEventCallback = nullptr;
        touchTarget_.reset();
        captureTarget_.reset();
        // Cleaned up, a node has as a rule left the stage for good: its listener goes back to the
        // pool now, for the pieces born in the same tick, not when the node is freed.
        Listener::giveBack(listener_);
        Base::cleanup();
    }

protected:
    ~TouchClick() override { Listener::giveBack(listener_); }

    // A callback may close the screen that holds this node, or pop this very piece, which cleans
    // the node up and drops the callback while it runs: it is called from a copy, with its target
    // and this node held. A callback without a target is never called.
    void callClick(engine::Touch* touch, engine::Event* event) {
        if (!touchEventCallback || !touchTarget_) return;
        engine::RefPtr<engine::Node> self(this);
        engine::RefPtr<engine::Ref> target = touchTarget_;
        TouchEventCallback callback = touchEventCallback;
        callback(static_cast<Sender*>(this), touch, event);
    }
    void callCapture(int phase, engine::Touch* touch, engine::Event* event) {
        if (!captureEventCallback || !captureTarget_) return;
        engine::RefPtr<engine::Node> self(this);
        engine::RefPtr<engine::Ref> target = captureTarget_;
        CaptureEventCallback callback = captureEventCallback;
        callback(phase, touch, event);
    }

    bool bToucheEnable = false;
    TouchEventCallback touchEventCallback;
    CaptureEventCallback captureEventCallback;

private:
    // The node's listener calls its handlers straight, with no callback to set up or tear down.
    // A board makes and drops one per piece, many in the tick of a big pop: the listeners of
    // nodes cleaned up or freed wait in a pool for the next pieces rather than go back to the
    // heap.
    class Listener final : public engine::EventListenerTouchOneByOne {
    public:
        static engine::RefPtr<Listener> take(TouchClick* owner) {
            std::vector<engine::RefPtr<Listener>>& pool = idle();
            engine::RefPtr<Listener> l;
            if (pool.empty()) {
                l = engine::RefPtr<Listener>::adopt(new Listener());
            } else {
                l = std::move(pool.back());
                pool.pop_back();
            }
            l->owner = owner;
            return l;
        }
        // Only a listener nobody else holds goes back: one still registered, or still in the
        // tick's autorelease pool, is left to its other holders.
        static void giveBack(engine::RefPtr<Listener>& l) {
            if (!l || l->getReferenceCount() != 1 || idle().size() >= kMaxIdle) return;
            l->owner = nullptr;
            idle().push_back(std::move(l));
        }

        bool checkAvailable() const override { return true; }
        TouchClick* owner = nullptr;  // the listener goes when the node leaves the stage

    protected:
        bool touchBegan(engine::Touch* t, engine::Event* e) override {
            return owner->onTouchBegin(t, e);
        }
        // The hit test first: it reads what drawing the node has just read, while the switch sits
        // apart from it, and most pieces of a board fail the hit test.
        bool mayClaim(const engine::Touch* t) const override {
            return owner->isContainTouchPoint(t->getLocation()) && owner->isToucheEnable();
        }
        void touchMoved(engine::Touch* t, engine::Event* e) override { owner->onTouchMoved(t, e); }
        void touchEnded(engine::Touch* t, engine::Event* e) override { owner->onTouchEnded(t, e); }
        void touchCancelled(engine::Touch* t, engine::Event* e) override {
            owner->onTouchCancelled(t, e);
        }

    private:
        // More than a board's worth of pieces.
        static constexpr std::size_t kMaxIdle = 128;
        static std::vector<engine::RefPtr<Listener>>& idle() {
            static auto* const pool =
                engine::Runtime::get().keep(new std::vector<engine::RefPtr<Listener>>());
            return *pool;
        }
    };

    engine::RefPtr<engine::Ref> touchTarget_;
    engine::RefPtr<engine::Ref> captureTarget_;
    // Kept from one stay on the stage to the next.
    engine::RefPtr<Listener> listener_;
};
