// Gameplay: a sprite that turns a touch beginning and ending on it into a click (the click
// protocol of frame/TouchClick.h), the base of every piece in the box. Its hit area is the
// sprite's box and the boxes of its visible children; the listener does not swallow, so
// overlapping pieces all hear a tap.
#pragma once

#include "engine/scene/Sprite.h"
#include "frame/TouchClick.h"

class ActionSprite : public TouchClick<engine::Sprite, ActionSprite> {
public:
    // Capture phase codes.
    static constexpr int kPhaseBegan = kTouchPhaseBegan;
    static constexpr int kPhaseMoved = kTouchPhaseMoved;
    static constexpr int kPhaseCancelled = kTouchPhaseCancelled;
    static constexpr int kPhaseEnded = kTouchPhaseEnded;

    virtual unsigned getiType() const { return iType; }
    virtual void setiType(unsigned type) { iType = type; }

protected:
    ~ActionSprite() override = default;

    unsigned iType = 10;
};
