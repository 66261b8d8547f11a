/*
 * Turns SDL events into touches, keys and pointer moves queued on the Director, and returns as an
 * Action what is left for the caller to carry out, such as quitting. Window events set flags, and
 * comparing the background state before and after them tells whether the game has left the screen
 * or come back. The left mouse button and the fingers share one range of touch ids. Whatever is
 * still down when the game leaves is cancelled and forgotten, so its later release is ignored.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Director.h"

namespace engine {
namespace {

// The keys that move through menus and play. They act when pressed (held, they do not repeat); the
// back key acts when it is let go, as a phone's back button does.
struct MenuKey {
    SDL_Keycode sym;
    KeyCode key;
};
constexpr MenuKey kMenuKeys[] = {
    {SDLK_LEFT, KeyCode::Left},     {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},         {SDLK_DOWN, KeyCode::Down},
    {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_RETURN, KeyCode::Enter},  {SDLK_KP_ENTER, KeyCode::Enter},
    {SDLK_SPACE, KeyCode::Space},   {SDLK_1, KeyCode::Num1},
    {SDLK_KP_1, KeyCode::Num1},     {SDLK_2, KeyCode::Num2},
    {SDLK_KP_2, KeyCode::Num2},     {SDLK_3, KeyCode::Num3},
    {SDLK_KP_3, KeyCode::Num3},     {SDLK_p, KeyCode::P},
};

// None stands for a key outside the table, which handle() then drops.
KeyCode menuKey(SDL_Keycode sym) {
    for (const MenuKey& k : kMenuKeys)
        if (k.sym == sym) return k.key;
    return KeyCode::None;
}

}  // namespace

// A new finger gets the lowest free id above the mouse's: with kMouseTouchId + 1 and + 3 in use,
// it gets + 2. Ids come free when a finger is lifted or cancelled. Without `allocate`, an unknown
// finger gives -1 and nothing is stored.
int SdlInput::fingerTouchId(int64_t fingerId, bool allocate) {
    for (const Finger& f : fingers_)
        if (f.sdlId == fingerId) return f.touchId;
    if (!allocate) return -1;
    int id = kMouseTouchId + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.touchId == id; }))
        ++id;
    fingers_.push_back({fingerId, id, {}});
    return id;
}

void SdlInput::cancelAll() {
    Director& d = Director::getInstance();
    // The cancels need the last known positions, so they are queued before the records are
    // cleared.
    if (mouseDown_) d.queueTouchCancelled(kMouseTouchId, mouseLast_);
    for (const Finger& f : fingers_) d.queueTouchCancelled(f.touchId, f.last);
    mouseDown_ = false;
    fingers_.clear();
}

// Call it after the flags have their new values, with the answer from before they changed. An
// event that changes a flag but not the answer gives None, so the same change is not reported
// twice.
SdlInput::Action SdlInput::lifecycleChanged(bool wasBackground) {
    bool now = inBackground();
    if (now == wasBackground) return Action::None;
    if (now) {
        // Touches that are down when the game leaves the screen will never end normally.
        cancelAll();
        return Action::EnterBackground;
    }
    return Action::EnterForeground;
}

SdlInput::Action SdlInput::handle(const SDL_Event& e, const ShowAllFit& fit, Size windowSize) {
    Director& d = Director::getInstance();
    auto design = [&](float x, float y) { return fit.toDesign(x, y, kDesignHeight); };
    // Read before the switch touches any flag, since lifecycleChanged() compares against it.
    bool wasBackground = inBackground();

    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::Quit;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    d.queueMouseLeave();
                    return Action::None;
                default:
                    return Action::None;
            }
            return lifecycleChanged(wasBackground);

        case SDL_APP_WILLENTERBACKGROUND:
            hidden_ = true;
            return lifecycleChanged(wasBackground);
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            return lifecycleChanged(wasBackground);

        case SDL_KEYDOWN:
            if (e.key.repeat) return Action::None;
            if (e.key.keysym.sym == SDLK_F11) return Action::ToggleFullscreen;
            if (KeyCode key = menuKey(e.key.keysym.sym); key != KeyCode::None && !inBackground())
                d.queueKey(key);
            return Action::None;
        case SDL_KEYUP:
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                !inBackground())
                d.queueKeyBack();
            return Action::None;

        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || inBackground()) return Action::None;
            // A flipped wheel reports its amounts with the sign reversed; the factor turns them
            // back, so a flipped y of 1 is queued as -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            d.queueMouseScroll(flip * float(e.wheel.x), flip * float(e.wheel.y));
            return Action::None;
        }

        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. The finger cases below handle those
            // touches, and letting both through would start two touches for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_ || inBackground())
                return Action::None;
            mouseDown_ = true;
            mouseLast_ = design(float(e.button.x), float(e.button.y));
            d.queueTouchBegan(kMouseTouchId, mouseLast_);
            return Action::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || inBackground()) return Action::None;
            mouseLast_ = design(float(e.motion.x), float(e.motion.y));
            if (mouseDown_)
                d.queueTouchMoved(kMouseTouchId, mouseLast_);
            else
                d.queueMouseMove(mouseLast_);
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is dropped. That is the case after cancelAll(),
            // so a cancelled touch does not end as well.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return Action::None;
            mouseDown_ = false;
            mouseLast_ = design(float(e.button.x), float(e.button.y));
            d.queueTouchEnded(kMouseTouchId, mouseLast_);
            // The pointer stays where the button came up, resting again.
            d.queueMouseMove(mouseLast_);
            return Action::None;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse are the mouse's already.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 720 wide is
            // 360, which then goes through the same mapping as the mouse.
            Vec2 at = design(e.tfinger.x * windowSize.width, e.tfinger.y * windowSize.height);
            if (e.type == SDL_FINGERDOWN) {
                if (inBackground() || fingerTouchId(e.tfinger.fingerId, false) >= 0)
                    return Action::None;
                int id = fingerTouchId(e.tfinger.fingerId, true);
                // The check above has ruled out a finger already tracked, so the call has just
                // appended its entry and back() is the right one.
                fingers_.back().last = at;
                d.queueTouchBegan(id, at);
                return Action::None;
            }
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.sdlId == e.tfinger.fingerId; });
            // A finger that went down in the background, or was cancelled, has no entry; its moves
            // and its lift are dropped.
            if (it == fingers_.end()) return Action::None;
            it->last = at;
            if (e.type == SDL_FINGERMOTION) {
                d.queueTouchMoved(it->touchId, at);
            } else {
                d.queueTouchEnded(it->touchId, at);
                // Erased only after its touch id has been used for the end; the id is then free
                // for the next finger.
                fingers_.erase(it);
            }
            return Action::None;
        }
        default:
            return Action::None;
    }
}

}  // namespace engine
