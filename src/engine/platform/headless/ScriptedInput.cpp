/*
 * Feeds a script's events, one frame at a time, into the director's input queues and the
 * application's lifecycle calls. applyFrame walks the list with a cursor that only moves forward,
 * so the events must already be sorted by frame. Touches pass through deliverTouch, which checks
 * them against the touch and background flags; the other input kinds are dropped without a log
 * line while in the background.
 */
#include "engine/platform/headless/ScriptedInput.h"

#include "engine/Director.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The one touch a script drives.
constexpr int kScriptTouchId = 0;

const char* kindName(ScriptedEvent::Kind k) {
    switch (k) {
        case ScriptedEvent::Kind::Down:
            return "down";
        case ScriptedEvent::Kind::Move:
            return "move";
        case ScriptedEvent::Kind::Up:
            return "up";
        default:
            return "event";
    }
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}

void ScriptedInput::deliverTouch(const ScriptedEvent& e) {
    Director& d = Director::getInstance();
    using K = ScriptedEvent::Kind;
    // Down needs the finger up, Move and Up need it down: from Down, Down, Up the second Down is
    // dropped and the Up still ends the first.
    bool fits = e.kind == K::Down ? !touchDown_ : touchDown_;
    if (!fits || background_) {
        log("input: frame %lld: %s %s ignored", static_cast<long long>(e.frame), kindName(e.kind),
            background_ ? "while in the background"
                        : (touchDown_ ? "while a touch is down" : "with no touch down"));
        return;
    }
    switch (e.kind) {
        case K::Down:
            d.queueTouchBegan(kScriptTouchId, e.point);
            touchDown_ = true;
            // Kept because a Background event carries no touch point of its own: the cancel it
            // sends uses the last place the finger was.
            lastPoint_ = e.point;
            break;
        case K::Move:
            d.queueTouchMoved(kScriptTouchId, e.point);
            lastPoint_ = e.point;
            break;
        default:
            d.queueTouchEnded(kScriptTouchId, e.point);
            touchDown_ = false;
            break;
    }
}

void ScriptedInput::applyFrame(int64_t frame, Application* app, std::vector<std::string>& dumps) {
    Director& d = Director::getInstance();
    using K = ScriptedEvent::Kind;
    // Events of frames already gone (a caller that skipped frames) are dropped, not replayed.
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        // Only neighbouring moves merge: Move a, Move b, Up c in one frame queues b and c, while
        // Move a, Hover, Move b queues both moves. The skip still advances the cursor, through the
        // loop's own increment.
        const ScriptedEvent& e = events_[next_];
        // A host hands over at most one move per touch per tick: the latest.
        if (e.kind == K::Move && next_ + 1 < events_.size() && events_[next_ + 1].frame == frame &&
            events_[next_ + 1].kind == K::Move)
            continue;
        switch (e.kind) {
            case K::Down:
            case K::Move:
            case K::Up:
                deliverTouch(e);
                break;
            case K::Hover:
                if (!background_) d.queueMouseMove(e.point);
                break;
            case K::Back:
                if (!background_) d.queueKeyBack();
                break;
            case K::Key:
                if (!background_) d.queueKey(e.key);
                break;
            case K::Wheel:
                if (!background_) d.queueMouseScroll(0, e.wheel);
                break;
            case K::Tilt:
                if (!background_) d.queueAcceleration(e.tilt[0], e.tilt[1], e.tilt[2]);
                break;
            case K::Background:
                // A repeated Background is ignored, so the application gets one call per real
                // change.
                if (background_) break;
                // A phone cancels the touches that are down when the app leaves the screen.
                if (touchDown_) d.queueTouchCancelled(kScriptTouchId, lastPoint_);
                // With the flag cleared, a later Up of the cancelled touch is dropped by
                // deliverTouch, and a new Down is accepted after the return.
                touchDown_ = false;
                background_ = true;
                if (app) app->applicationDidEnterBackground();
                break;
            case K::Foreground:
                if (!background_) break;
                background_ = false;
                if (app) app->applicationWillEnterForeground();
                break;
            case K::Dump:
                // Answered in the background too, unlike input.
                dumps.push_back(e.path);
                break;
        }
    }
}

}  // namespace engine
