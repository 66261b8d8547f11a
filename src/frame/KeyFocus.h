// Frame: the screens' buttons from the keyboard. The arrows move a focus between the buttons
// (ImageButton) and the enabled menu items on screen of the overlay on top, or of the screen when
// no overlay is open; Enter or Space presses the focused one as a tap would. The focus shows only
// once a key asks for it, as a soft light over the button: the first key shows it on the first
// button the screen built and does nothing else. Built once here for every screen; a screen that
// gives an arrow a meaning of its own asks the focus first (move) and keeps the key.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/EventKeyboard.h"

namespace engine {
class Node;
class Runtime;
class Sprite;
}  // namespace engine

class KeyFocus {
public:
    static constexpr int kLightZ = 30000;  // over everything a screen or an overlay draws

    static KeyFocus* getInstance();
    // Once, at start-up: the listener after every screen's own, and the tick hook that keeps the
    // light on its button (or puts it out when the button goes).
    void install();

    // What the keys do. `handleKey` answers whether the key was one of the focus's.
    bool handleKey(engine::KeyCode key);
    // Moves a shown focus one step; false when it is not shown or cannot go that way.
    bool move(engine::Vec2 direction);
    // Shows the focus on the first button, if it is not shown yet.
    void show();
    // Presses the focused button; false when none is shown.
    bool press();

    engine::Node* focused() const { return focused_.get(); }
    bool isShown() const { return focused_ != nullptr; }
    // The buttons the focus can reach now, in the order the screen built them.
    static std::vector<engine::Node*> reachable();
    // A button's box in world space.
    static engine::Rect worldBox(const engine::Node* button);

private:
    friend class engine::Runtime;  // makes it anew for a test's reset
    KeyFocus() = default;
    void focus(engine::Node* button);
    void follow();

    engine::RefPtr<engine::Node> focused_;
    engine::RefPtr<engine::Sprite> light_;
    bool installed_ = false;
};
