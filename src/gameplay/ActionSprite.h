// Gameplay: a sprite that turns a touch beginning and ending on it into a click, the base of every
// piece in the box. Same protocol as the frame's touch node: the hit area is the sprite's box and
// the boxes of its visible children; the listener does not swallow, so overlapping pieces all hear
// a tap.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Touch;
class Event;
class EventListener;
}  // namespace engine

class ActionSprite : public engine::Sprite {
public:
    using TouchCallback = std::function<void(ActionSprite*, engine::Touch*, engine::Event*)>;
    using CaptureCallback = std::function<void(int, engine::Touch*, engine::Event*)>;

    // Capture phase codes.
    static constexpr int kPhaseBegan = 1;
    static constexpr int kPhaseMoved = 2;
    static constexpr int kPhaseCancelled = 3;
    static constexpr int kPhaseEnded = 4;

    ActionSprite();
    ~ActionSprite() override;
    bool init() override;

    void setToucheEnable(bool enable) { bToucheEnable = enable; }
    bool isToucheEnable() const { return bToucheEnable; }

    virtual unsigned getiType() const { return iType; }
    virtual void setiType(unsigned type) { iType = type; }

    // Registers the click callback as a member function of `target`, which stays alive while it
    // is registered. Registering again lets go of the previous target.
    template <class T>
    void addTouchEventListener(void (T::*fn)(ActionSprite*, engine::Touch*, engine::Event*),
                               T* target) {
        setTouchCallback(
            target ? TouchCallback([target, fn](ActionSprite* s, engine::Touch* t,
                                                engine::Event* e) { (target->*fn)(s, t, e); })
                   : TouchCallback(),
            target);
    }
    template <class T>
    void addCaptureEventListener(void (T::*fn)(int, engine::Touch*, engine::Event*), T* target) {
        setCaptureCallback(
            target ? CaptureCallback([target, fn](int phase, engine::Touch* t, engine::Event* e) {
                (target->*fn)(phase, t, e);
            })
                   : CaptureCallback(),
            target);
    }
    void setTouchCallback(TouchCallback cb, engine::Ref* target);
    void setCaptureCallback(CaptureCallback cb, engine::Ref* target);

    // The hit test, on a point in world coordinates or on a touch's current location.
    bool isContainTouchPoint(engine::Vec2 worldPoint);
    bool isContainTouchPoint(engine::Touch* touch);

    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    bool bToucheEnable = false;
    unsigned iType = 10;

private:
    void capture(int phase, engine::Touch* touch, engine::Event* event);

    TouchCallback touchEventCallback;
    engine::RefPtr<engine::Ref> touchTarget_;
    CaptureCallback captureEventCallback;
    engine::RefPtr<engine::Ref> captureTarget_;
};
