// Keys. The back key is Android's back button (Escape on the desktop); the others are what a
// desktop keyboard adds for moving through menus and for playing without a mouse.
#pragma once

#include <functional>
#include <string_view>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

enum class KeyCode {
    None,
    Back,
    Menu,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Enter,
    Space,
    Num1,  // the digit keys of the top row (or the keypad)
    Num2,
    Num3,
    P,
};

// The key a name stands for, as SDL names keys ("Left", "PageUp", "Return", "Escape" for the back
// key...), in any case; KeyCode::None for a name that is none of the game's keys.
KeyCode keyCodeFromName(std::string_view name);

class EventKeyboard : public Event {
public:
    static constexpr const char* kListenerId = "__keyboard";
    EventKeyboard(KeyCode key, bool pressed)
        : Event(Type::Keyboard, kListenerId), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(EventKeyboard::kListenerId) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    void onEvent(Event* event) override;
};

}  // namespace engine
