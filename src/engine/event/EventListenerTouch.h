// Touch listeners. One-by-one: a listener claims a touch by answering true to onTouchBegan and
// then hears that touch's moves and end; if it swallows, the listeners after it never hear the
// touch. All-at-once: hears the touches no one-by-one listener swallowed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* kListenerId = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(kListenerId) {}
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    bool checkAvailable() const override { return bool(onTouchBegan); }
    bool hasClaimed(const Touch* touch) const;

protected:
    // What the dispatcher calls. A listener kind of its own (a touchable node's) answers here
    // directly, and then needs none of the callbacks above.
    virtual bool touchBegan(Touch* touch, Event* event) {
        return onTouchBegan && onTouchBegan(touch, event);
    }
    virtual void touchMoved(Touch* touch, Event* event) {
        if (onTouchMoved) onTouchMoved(touch, event);
    }
    virtual void touchEnded(Touch* touch, Event* event) {
        if (onTouchEnded) onTouchEnded(touch, event);
    }
    virtual void touchCancelled(Touch* touch, Event* event) {
        if (onTouchCancelled) onTouchCancelled(touch, event);
    }
    // Whether a touch beginning here could be claimed at all. One that could not is not asked
    // when it begins, nor put in order among the others: a tap on a full board goes to the
    // pieces under it. It must answer yes wherever touchBegan would claim.
    virtual bool mayClaim(const Touch*) const { return true; }

private:
    friend class EventDispatcher;
    // A touch it held is not its own any more.
    void onUnregistered() override { claimed_.clear(); }

    bool swallow_ = false;
    std::vector<RefPtr<Touch>> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* kListenerId = "__touch_all_at_once";

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(kListenerId) {}
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
};

}  // namespace engine
