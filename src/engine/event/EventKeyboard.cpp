/*
 * Turns key names into key codes and passes key events on to a listener's callbacks. A name is
 * looked up in a fixed table, and an event goes to the pressed or the released callback by its
 * flag.
 */
#include "engine/event/EventKeyboard.h"

#include <cctype>

namespace engine {
namespace {

struct KeyName {
    const char* name;
    KeyCode key;
};
constexpr KeyName kKeyNames[] = {
    {"Escape", KeyCode::Back},  {"AC Back", KeyCode::Back},  {"Menu", KeyCode::Menu},
    {"Left", KeyCode::Left},    {"Right", KeyCode::Right},   {"Up", KeyCode::Up},
    {"Down", KeyCode::Down},    {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"Return", KeyCode::Enter}, {"Space", KeyCode::Space},   {"1", KeyCode::Num1},
    {"2", KeyCode::Num2},       {"3", KeyCode::Num3},        {"P", KeyCode::P},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Without the casts a byte above 127 could reach tolower as a negative number, for which its
    // behaviour is undefined.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Answers the first match from the top of the table: "RETURN" equals "Return" but for case and
// gives Enter, while an empty name matches no entry and gives None.
KeyCode keyCodeFromName(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (sameIgnoringCase(name, k.name)) return k.key;
    return KeyCode::None;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return engine::create<EventListenerKeyboard>();
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    // Copies: the handler may remove this listener.
    auto handler = key->isPressed() ? onKeyPressed : onKeyReleased;
    if (handler) handler(key->getKeyCode(), event);
}

}  // namespace engine
