// The mouse wheel. Buttons and pointer moves reach the game as touches; the wheel has no touch
// counterpart and comes on its own.
#pragma once

#include <functional>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventMouse : public Event {
public:
    static constexpr const char* kListenerId = "__mouse";
    // Wheel steps: y above zero away from the player (scrolling up), x above zero to the right.
    EventMouse(float scrollX, float scrollY)
        : Event(Type::Mouse, kListenerId), scrollX_(scrollX), scrollY_(scrollY) {}
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }

private:
    float scrollX_;
    float scrollY_;
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    EventListenerMouse() : EventListener(EventMouse::kListenerId) {}
    bool init() { return true; }

    std::function<void(EventMouse*)> onMouseScroll;

    bool checkAvailable() const override { return bool(onMouseScroll); }
    void onEvent(Event* event) override;
};

}  // namespace engine
