// Frame: a plain node that turns touches into callbacks. A click is a touch that begins on the
// node while it is enabled and ends on it, wherever it went in between; a capture callback sees
// every phase. The node's area is the union of its visible descendants' boxes.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// Capture phase codes.
enum GameTouchPhase {
    kTouchPhaseBegan = 1,
    kTouchPhaseMoved = 2,
    kTouchPhaseCancelled = 3,
    kTouchPhaseEnded = 4
};

class GameTouchNode : public engine::Node {
public:
    using TouchEventCallback = std::function<void(engine::Node*, engine::Touch*, engine::Event*)>;
    using CaptureEventCallback = std::function<void(int, engine::Touch*, engine::Event*)>;

    static GameTouchNode* create() { return engine::create<GameTouchNode>(); }
    bool init() override;

    void setToucheEnable(bool enable) { bToucheEnable = enable; }
    bool isToucheEnable() const { return bToucheEnable; }

    // The click callback, a member function called on `target`; the node keeps the target alive
    // while it is registered (until the node is cleaned up on leaving its tree).
    template <class T>
    void addTouchEventListener(void (T::*handler)(engine::Node*, engine::Touch*, engine::Event*),
                               T* target) {
        addTouchEventListener([target, handler](engine::Node* n, engine::Touch* t,
                                                engine::Event* e) { (target->*handler)(n, t, e); },
                              target);
    }
    void addTouchEventListener(TouchEventCallback callback, engine::Ref* target);

    template <class T>
    void addCaptureEventListener(void (T::*handler)(int, engine::Touch*, engine::Event*),
                                 T* target) {
        addCaptureEventListener(
            [target, handler](int phase, engine::Touch* t, engine::Event* e) {
                (target->*handler)(phase, t, e);
            },
            target);
    }
    void addCaptureEventListener(CaptureEventCallback callback, engine::Ref* target);

    bool isContainTouchPoint(engine::Vec2 worldPoint);
    bool isContainTouchPoint(engine::Touch* touch);

    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;
    // The callbacks' targets usually own this node (a screen and its button): letting them go
    // here, when the node is cleaned up on leaving its tree, is what lets a replaced screen be
    // freed.
    void cleanup() override;

protected:
    ~GameTouchNode() override;

    void callClick(engine::Touch* touch, engine::Event* event);
    void callCapture(int phase, engine::Touch* touch, engine::Event* event);

    bool bToucheEnable = false;
    TouchEventCallback touchEventCallback;
    CaptureEventCallback captureEventCallback;

private:
    engine::RefPtr<engine::Ref> touchTarget_;
    engine::RefPtr<engine::Ref> captureTarget_;
};

// The recursive hit test: the node's box in its parent, else any visible child's (recursively).
// The node's own visibility is not looked at; a node without a parent is never hit.
bool gameTouchHitTest(const engine::Node* node, engine::Vec2 worldPoint);
