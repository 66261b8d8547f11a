// The director: runs the scenes at a fixed 60 Hz tick and owns the runners every node uses (the
// scheduler, the action runner, the event dispatcher).
//
// One tick: the input the host queued since the last tick, a pending scene change, the scheduled
// updates and timers, the actions, the running transition, one physics step of the running scene's
// world, the tick-end hooks, the autorelease pool. Drawing is separate (drawScene).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/EventKeyboard.h"

namespace engine {

class DrawList;
class EventDispatcher;
class Scene;
class Touch;
class TransitionFade;

class Director {
public:
    static Director& getInstance();

    // Starts the first scene at once (its onEnter runs now). With a scene already running it is
    // the same as replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next tick. A transition (TransitionFade) is itself a scene:
    // the new scene enters when the fade starts and the old one leaves when it ends. Asked for
    // while a transition runs, the change waits for it to end.
    void replaceScene(Scene* scene);
    // The transition while one runs.
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const;

    Size getWinSize() const { return Size(kDesignWidth, kDesignHeight); }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    // One fixed 1/60 s tick; nothing advances while the animation is stopped or after the end.
    void tick();
    // Clears the list and fills it with the running scene's picture.
    void drawScene(DrawList& list);
    // Ticks run so far; during a tick, the number of that tick (the first is 1).
    uint64_t getTotalFrames() const { return frames_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // The running scene is torn down at the start of the next tick; then isEnded() is true.
    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }

    // Runs at the end of every tick, before the pool drains. Answers an id for removal.
    int addTickEndHook(std::function<void()> hook);
    void removeTickEndHook(int id);
    // Runs once, at the end of this tick (of the next, when asked between ticks), before the
    // tick-end hooks: work asked for many times in a tick is done once, and what it saves is
    // flushed with the tick. A call asked for by a deferred call runs in the same tick.
    void callDeferred(std::function<void()> fn);

    // Input from the host, in design units, handed to the listeners at the start of the next
    // tick. Moves of one touch within a tick are coalesced to the latest position. All of it is
    // dropped while a transition runs.
    void queueTouchBegan(int id, Vec2 location);
    void queueTouchMoved(int id, Vec2 location);
    void queueTouchEnded(int id, Vec2 location);
    void queueTouchCancelled(int id, Vec2 location);
    void queueAcceleration(double x, double y, double z);
    // A key pressed and let go; listeners hear both within the tick.
    void queueKey(KeyCode key);
    void queueKeyBack() { queueKey(KeyCode::Back); }
    // Wheel steps, y above zero away from the player.
    void queueMouseScroll(float x, float y);
    // The mouse with no button held: moves within a tick are coalesced to the latest; leaving
    // the window ends the hover.
    void queueMouseMove(Vec2 location);
    void queueMouseLeave();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher* getEventDispatcher() { return dispatcher_.get(); }

    // The game always ticks at 60 Hz; the interval is kept for the hosts to read.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool) {}

    // Tears the running scene down at once and forgets pending scenes and input, the frame count
    // and the end: a fresh start for the next run in the same process. Hooks and listeners that
    // are not tied to nodes stay.
    void reset();
    // reset(), and the tick-end hooks and the listeners not tied to nodes go too: the director
    // as a new process has it, for tests that start over (the runtime's reset).
    void startOver();

private:
    Director();

    struct QueuedInput {
        enum class Kind {
            Began,
            Moved,
            Ended,
            Cancelled,
            Acceleration,
            Key,
            Scroll,
            MouseMove,
            MouseLeave
        };
        Kind kind = Kind::Began;
        bool isTouch() const { return kind < Kind::Acceleration; }
        int id = 0;
        KeyCode key = KeyCode::None;
        Vec2 location;
        double ax = 0, ay = 0, az = 0;
    };

    void queueTouch(QueuedInput::Kind kind, int id, Vec2 location);
    void dispatchInput();
    void dispatchTouch(const QueuedInput& in);
    void dispatchMouse(const QueuedInput& in);
    void applyPendingScene();
    void setRunning(Scene* scene);
    void finishTransition();
    void stepPhysics();
    void runDeferred();
    void tearDownRunning();

    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    double interval_ = 1.0 / 60;

    std::vector<QueuedInput> input_;
    std::vector<std::pair<int, RefPtr<Touch>>> touches_;  // touches down, by id

    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    std::vector<std::function<void()>> deferred_;
    int nextHookId_ = 1;
};

}  // namespace engine
