// Scene: the node tree the game is drawn from, and what hangs on a node (actions, timers, touch
// listeners, a physics body).
//
// Coordinates are design units, origin bottom left, y up. A node's transform to its parent is
// translate(position) · rotate(clockwise degrees) · scale · translate(−anchor × contentSize);
// nodes that ignore the anchor for their position (layers, scenes) put their lower-left corner at
// the position and still scale and rotate about the anchor.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/ChildList.h"

namespace engine {

class Action;
class DrawList;
class PhysicsBody;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    Node();

    // --- geometry -----------------------------------------------------------------------------
    virtual void setPosition(Vec2 position);
    const Vec2& getPosition() const { return position_; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(Vec2 anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }

    virtual void setScale(float s);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; meaningful as "the" scale when both axes agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    // Layers and scenes: the position is the lower-left corner whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // The content rectangle through the node-to-parent transform, in the parent's coordinates.
    Rect getBoundingBox() const;
    const Affine& getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- look ---------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times that of the ancestors whose opacity cascades to their children.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // --- identity -----------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // --- the tree -----------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Sorted by z, then by the order of adding (a z change counts as a new arrival). A view,
    // good until the children next change.
    std::span<const ChildRef> getChildren() const { return children_.view(); }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // The running scene this node is part of, or null while it is off the stage.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // When the node last joined a parent (or changed its z), on one count shared by every node:
    // the order a screen was built in.
    uint64_t getArrivalOrder() const { return arrival_; }

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Stops the actions and timers of this node and of every node below it.
    virtual void cleanup();

    // --- lifecycle ----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Subclasses that override these call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();

    // --- actions ------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    // Once per tick while the node is running and not paused; dt is always one tick (1/60 s).
    virtual void update(float dt) {}
    // Fires once, on the tick that ends the delay (5 s: the 300th tick from now). Scheduling a
    // key that is already scheduled replaces it.
    void scheduleOnce(std::function<void(float)> callback, float delaySeconds,
                      const std::string& key);
    // Fires every interval (rounded to ticks, at least one) until unscheduled.
    void schedule(std::function<void(float)> callback, float intervalSeconds,
                  const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // A paused node's actions, timers, update and event listeners stop, and go on from where they
    // were on resume.
    virtual void pause() { paused_ = true; }
    virtual void resume() { paused_ = false; }
    void pauseRecursive();
    void resumeRecursive();
    bool isPaused() const { return paused_; }

    // --- drawing ------------------------------------------------------------------------------
    // parentOpacity is what the parent hands down: its displayed opacity when it cascades, else
    // 255.
    virtual void visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity);
    // Leaf nodes draw themselves here; a plain node draws nothing.
    virtual void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {}

    // --- physics ------------------------------------------------------------------------------
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }
    // What the physics world calls after a step: sets the values without telling the body.
    void setPhysicsTransform(Vec2 positionInParent, float rotationDegrees);

    // a * b / 255, rounded: how opacities combine.
    static uint8_t mulOpacity(uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127u) / 255u);
    }

protected:
    ~Node() override;

    // Visits children with z < 0, draws this node, then the rest: the draw order the touch
    // priority follows.
    void visitChildren(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity);
    void markTransformDirty() { transformChanged(); }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void physicsTransformChanged();
    // The transform to the parent is to be computed again, and every world transform cached at
    // or below this node is stale.
    void transformChanged();
    // The world transforms of this node, computed again if this node or an ancestor has changed
    // since they were cached.
    void refreshWorldTransforms() const;

    // What a visit reads of every node, next to the look above: a few cache lines per node.
    int localZ_ = 0;
    mutable bool transformDirty_ = true;
    ChildList children_;
    mutable Affine transform_;

    int tag_ = -1;
    std::string name_;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool ignoreAnchor_ = false;

    // Every change to a node's transform or parent is stamped with the next value of one
    // counter; the world transforms cached at worldAt_ hold while no node on the way to the root
    // has a later stamp. Many points of one tick are converted through the same layer.
    uint64_t changedAt_ = 0;
    mutable uint64_t worldAt_ = 0;
    mutable Affine toWorld_, fromWorld_;

    PhysicsBody* physicsBody_ = nullptr;
    RefPtr<Ref> physicsHold_;  // the counted reference behind physicsBody_
    bool applyingPhysics_ = false;

    // Bookkeeping of the runners (see ActionManager and Scheduler).
    std::vector<RefPtr<Action>> actions_;
    std::ptrdiff_t actionSlot_ = -1;
    int actionLock_ = 0;
    bool updateScheduled_ = false;
    int timerCount_ = 0;
    // Where the event dispatcher keeps this node's listeners (see there).
    static constexpr std::size_t kNoListenerSlot = std::size_t(-1);
    mutable std::size_t listenerSlot_ = kNoListenerSlot;
};

inline ChildRef::operator RefPtr<Node>() const {
    return RefPtr<Node>(p_);
}

}  // namespace engine
