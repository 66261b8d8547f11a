/*
 * Drives the game one tick at a time and owns the running scene. Hosts queue input and scenes ask
 * for a successor at any moment, but both wait: tick first applies the pending scene, then
 * delivers the input batch, updates scheduler and actions, advances a fade, steps physics, runs
 * deferred calls and hooks, and drains the autorelease pool. A fade is itself the running scene
 * while it lasts, and finishTransition hands its place to the incoming one. An end request is
 * carried out by the next tick, after which ticks do nothing until reset.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

Director& Director::getInstance() {
    // The stage stops first: its scenes' last calls reach pieces not yet put back.
    static Director* const instance = Runtime::get().keep(
        new Director(), [](Director& d) { d.startOver(); }, [](Director& d) { d.reset(); });
    return *instance;
}

Director::Director() : dispatcher_(std::make_unique<EventDispatcher>()) {}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(running_.get()) != nullptr;
}

// --- scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // With a scene already running, the new one waits for the next tick instead of replacing it in
    // the middle of a call.
    if (running_) {
        replaceScene(scene);
        return;
    }
    setRunning(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // This and runWithScene call each other under opposite conditions, so the call passes over
    // once at most.
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // One slot only: a second request before the change replaces the first.
    pending_ = scene;
}

void Director::setRunning(Scene* scene) {
    // Holds the scene through both callbacks, even if one of them makes the director let go of it.
    RefPtr<Scene> keep(scene);
    running_ = scene;
    scene->onEnter();
    // A fade has not finished anything on entering; its incoming scene gets this call from
    // finishTransition.
    if (!dynamic_cast<TransitionFade*>(scene)) scene->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    // A scene asked for during a fade stays pending until the fade is over.
    if (!pending_ || isInTransition()) return;
    RefPtr<Scene> next = std::move(pending_);
    RefPtr<Scene> old = running_;
    if (auto* fade = dynamic_cast<TransitionFade*>(next.get())) {
        // The old scene keeps running under the fade and leaves when it ends.
        fade->setOutScene(old.get());
        setRunning(fade);
        return;
    }
    if (old) {
        // The old scene leaves completely before the next one enters. The local reference keeps it
        // alive until this method returns.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = nullptr;
    setRunning(next.get());
}

void Director::finishTransition() {
    // running_ is about to drop the fade, which still needs its onExit and cleanup.
    RefPtr<Scene> keep = running_;
    // The unchecked cast relies on the caller having tested isInTransition.
    auto* fade = static_cast<TransitionFade*>(running_.get());
    RefPtr<Scene> in(fade->getInScene());
    fade->finish();  // the old scene's onExit comes first
    // Set before the callback below, so the scene already finds itself running and isInTransition
    // false.
    running_ = in;
    in->onEnterTransitionDidFinish();
    fade->onExit();
    fade->cleanup();
}

void Director::tearDownRunning() {
    RefPtr<Scene> old = std::move(running_);
    pending_ = nullptr;
    if (!old) return;
    if (auto* fade = dynamic_cast<TransitionFade*>(old.get())) {
        fade->abort();
        fade->onExit();
        fade->cleanup();
        return;
    }
    // A scene that is no longer running has had its exit calls and only needs the cleanup.
    if (old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    old->cleanup();
}

// --- the tick ---------------------------------------------------------------------------------

void Director::tick() {
    if (ended_) return;
    if (endRequested_) {
        // Deferred calls run while the scene still stands, since they may use it.
        runDeferred();
        tearDownRunning();
        input_.clear();
        touches_.clear();
        ended_ = true;
        AutoreleasePool::instance().drain();
        return;
    }
    // While animation is stopped no frame is counted and queued input stays queued. The end
    // request is tested above, so the game can still close.
    if (!animating_) return;

    ++frames_;
    scheduler_.beginTick(frames_);
    actions_.beginTick(frames_);

    // Goes before the input and the updates, so all of this tick's work reaches the new scene.
    applyPendingScene();
    dispatchInput();
    scheduler_.update();
    actions_.update();
    if (isInTransition()) {
        auto* fade = static_cast<TransitionFade*>(running_.get());
        // A fade that started in this very tick is advanced here too.
        fade->advance();
        if (fade->isDone()) finishTransition();
    }
    // If the fade has just ended, running_ is the incoming scene and it is its world that steps.
    stepPhysics();

    runDeferred();
    // The copy lets a hook add or remove hooks while the loop runs: one added waits for the next
    // tick, one removed still runs in this one.
    std::vector<Hook> hooks = hooks_;
    for (auto& h : hooks) h.fn();
    // Last, so objects autoreleased during the tick stay valid for the deferred calls and the
    // hooks.
    AutoreleasePool::instance().drain();
}

void Director::stepPhysics() {
    if (!running_) return;
    PhysicsWorld* world = running_->getPhysicsWorld();
    if (world && !world->isPaused()) world->step(kTickSeconds);
}

void Director::drawScene(DrawList& list) {
    list.clear();
    if (running_ && !ended_) running_->visit(list, Affine::identity(), 255);
}

int Director::addTickEndHook(std::function<void()> hook) {
    // startOver clears the list but not this counter, so an id from before cannot remove a later
    // hook.
    int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Director::removeTickEndHook(int id) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Director::callDeferred(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

void Director::runDeferred() {
    while (!deferred_.empty()) {
        std::vector<std::function<void()>> now;
        // Calls queued by these functions go to the emptied list and run in the next round of the
        // loop, within the same tick. A function that queues itself every time would keep the loop
        // from ending.
        now.swap(deferred_);
        for (auto& fn : now) fn();
    }
}

void Director::reset() {
    runDeferred();  // what was asked for is done, not dropped with the scene
    tearDownRunning();
    input_.clear();
    touches_.clear();
    frames_ = 0;
    animating_ = true;
    endRequested_ = false;
    ended_ = false;
    scheduler_.restartCount();
    actions_.restartCount();
    AutoreleasePool::instance().drain();
}

// Goes further than reset, which leaves the hooks, the listeners and the interval as they are.
void Director::startOver() {
    reset();
    hooks_.clear();
    dispatcher_->removeAllEventListeners();
    interval_ = 1.0 / 60;
}

// --- input ------------------------------------------------------------------------------------

void Director::queueTouch(QueuedInput::Kind kind, int id, Vec2 location) {
    if (kind == QueuedInput::Kind::Moved) {
        // One move per touch per tick: a later move of the same touch replaces the earlier one,
        // unless the touch began or ended in between.
        for (auto it = input_.rbegin(); it != input_.rend(); ++it) {
            if (!it->isTouch()) continue;
            if (it->id != id) continue;
            if (it->kind == QueuedInput::Kind::Moved) {
                // The entry keeps its place in the queue. Began 1, Moved 1 to A, Moved 2 to B,
                // Moved 1 to C leaves three entries, with C where A was.
                it->location = location;
                return;
            }
            // The touch's latest event is a start or an end; merging past it would move the touch
            // on the wrong side of that event.
            break;
        }
    }
    QueuedInput in;
    in.kind = kind;
    in.id = id;
    in.location = location;
    input_.push_back(in);
}

void Director::queueTouchBegan(int id, Vec2 location) {
    queueTouch(QueuedInput::Kind::Began, id, location);
}
void Director::queueTouchMoved(int id, Vec2 location) {
    queueTouch(QueuedInput::Kind::Moved, id, location);
}
void Director::queueTouchEnded(int id, Vec2 location) {
    queueTouch(QueuedInput::Kind::Ended, id, location);
}
void Director::queueTouchCancelled(int id, Vec2 location) {
    queueTouch(QueuedInput::Kind::Cancelled, id, location);
}

void Director::queueAcceleration(double x, double y, double z) {
    QueuedInput in;
    in.kind = QueuedInput::Kind::Acceleration;
    in.ax = x;
    in.ay = y;
    in.az = z;
    input_.push_back(in);
}

void Director::queueKey(KeyCode key) {
    QueuedInput in;
    in.kind = QueuedInput::Kind::Key;
    in.key = key;
    input_.push_back(in);
}

void Director::queueMouseScroll(float x, float y) {
    QueuedInput in;
    in.kind = QueuedInput::Kind::Scroll;
    // The scroll amounts travel in the acceleration members; dispatchInput reads them back from
    // there.
    in.ax = x;
    in.ay = y;
    input_.push_back(in);
}

void Director::queueMouseMove(Vec2 location) {
    // Only where the pointer rests matters: a move replaces one queued since the last leave.
    for (auto it = input_.rbegin(); it != input_.rend(); ++it) {
        if (it->kind == QueuedInput::Kind::MouseLeave) break;
        if (it->kind == QueuedInput::Kind::MouseMove) {
            it->location = location;
            return;
        }
    }
    QueuedInput in;
    in.kind = QueuedInput::Kind::MouseMove;
    in.location = location;
    input_.push_back(in);
}

void Director::queueMouseLeave() {
    QueuedInput in;
    in.kind = QueuedInput::Kind::MouseLeave;
    input_.push_back(in);
}

void Director::dispatchInput() {
    if (input_.empty()) return;
    std::vector<QueuedInput> batch;
    // Input queued by a handler lands in the emptied list and waits for the next tick, so this
    // loop walks a fixed batch.
    batch.swap(input_);
    for (const QueuedInput& in : batch) {
        // A scene change asked for by an earlier event does not happen before the next tick, so
        // the rest of the batch still goes to this scene.
        const bool ignore = isInTransition() || !running_;
        switch (in.kind) {
            case QueuedInput::Kind::Acceleration:
                if (!ignore) {
                    // The time stamp is counted from frames, not read from a clock.
                    Acceleration acc{in.ax, in.ay, in.az, double(frames_) * kTickSeconds};
                    EventAcceleration ev(acc);
                    dispatcher_->dispatchEvent(&ev);
                }
                break;
            case QueuedInput::Kind::Key:
                if (!ignore) {
                    // A key is queued once and delivered as a press and a release in the same
                    // tick.
                    EventKeyboard pressed(in.key, true);
                    dispatcher_->dispatchEvent(&pressed);
                    EventKeyboard released(in.key, false);
                    dispatcher_->dispatchEvent(&released);
                }
                break;
            case QueuedInput::Kind::Scroll:
                if (!ignore) {
                    EventMouse wheel(float(in.ax), float(in.ay));
                    dispatcher_->dispatchEvent(&wheel);
                }
                break;
            case QueuedInput::Kind::MouseMove:
            case QueuedInput::Kind::MouseLeave:
                if (!ignore) dispatchMouse(in);
                break;
            default:
                // Forgetting the entry lets the same id begin again after the fade; left in place,
                // it would make that start count as a second one.
                if (ignore) {
                    // Touches that end during a fade are forgotten; new ones never start.
                    if (in.kind == QueuedInput::Kind::Ended ||
                        in.kind == QueuedInput::Kind::Cancelled)
                        std::erase_if(touches_, [&](const auto& t) { return t.first == in.id; });
                } else {
                    dispatchTouch(in);
                }
                break;
        }
    }
}

void Director::dispatchMouse(const QueuedInput& in) {
    using Type = EventMouse::MouseEventType;
    EventMouse ev(in.kind == QueuedInput::Kind::MouseMove ? Type::Move : Type::Leave, in.location);
    dispatcher_->dispatchEvent(&ev);
}

void Director::dispatchTouch(const QueuedInput& in) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const auto& t) { return t.first == in.id; });
    using Kind = QueuedInput::Kind;
    using Code = EventTouch::EventCode;
    if (in.kind == Kind::Began) {
        if (it != touches_.end()) {
            log("Director: touch %d began twice; the second start is ignored", in.id);
            return;
        }
        RefPtr<Touch> touch(Touch::create(in.id, in.location));
        // Stored before the dispatch, so later events of this id find the same Touch object.
        touches_.emplace_back(in.id, touch);
        EventTouch ev(Code::Began, {touch.get()});
        dispatcher_->dispatchEvent(&ev);
        return;
    }
    if (it == touches_.end()) return;  // a touch that never began here (or began during a fade)
    // A reference of its own, because the erase below drops the one in the list while the event
    // still needs the touch.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(in.location);
    if (in.kind == Kind::Moved) {
        EventTouch ev(Code::Moved, {touch.get()});
        dispatcher_->dispatchEvent(&ev);
        return;
    }
    // Erased before the dispatch: a handler may change the list, and the iterator is not used
    // after this.
    touches_.erase(it);
    EventTouch ev(in.kind == Kind::Ended ? Code::Ended : Code::Cancelled, {touch.get()});
    dispatcher_->dispatchEvent(&ev);
}

}  // namespace engine
