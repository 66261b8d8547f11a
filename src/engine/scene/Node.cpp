/*
 * Maintains the scene tree: transforms, child order, entry and exit, and the drawing walk.
 * Siblings are kept sorted by local z and, within one z, by insertion, and drawing and child
 * lookup follow that order. Geometry setters only mark and stamp their own node; world transforms
 * are worked out on demand by comparing stamps up the parent chain. Adding to or removing from a
 * running node calls lifecycle handlers that may themselves change the tree, so those walks use
 * snapshots and check parenthood again. Actions, timers and touch listeners live in the director's
 * services and are released from here.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Director.h"
#include "engine/action/Action.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

struct NodeStamps {
    uint64_t lastArrival = 0;
    // The last stamp handed out, to a changed transform or to cached world transforms.
    uint64_t lastTransform = 0;
};

NodeStamps& stamps() {
    // The pointer is resolved on first use and every node draws from the same counters; stamps of
    // different nodes could not be compared otherwise.
    static NodeStamps* const s = Runtime::get().keep(new NodeStamps());
    return *s;
}

uint64_t nextArrival() {
    return ++stamps().lastArrival;
}

Director& director() {
    return Director::getInstance();
}

// Calls f on each of the children there are now, through a copy of the list, so that what the
// calls add, remove or reorder does not disturb the walk. A leaf copies nothing.
template <class F>
void forEachChildNow(const ChildList& children, F&& f) {
    if (children.empty()) return;
    // The snapshot holds references, so a child removed during the walk stays alive until its end.
    // It may no longer be a child by then, which is why the lifecycle callers test parent_ again.
    const std::vector<RefPtr<Node>> kids = children.snapshot();
    for (const auto& c : kids) f(c.get());
}

}  // namespace

Node* Node::create() {
    return engine::create<Node>();
}

bool Node::init() {
    return true;
}

Node::Node() = default;

Node::~Node() {
    // Children outlive their parent only through someone else's reference; they are orphans now.
    for (auto& child : children_) {
        // A survivor would otherwise follow a dangling pointer on its next world transform, and
        // the new stamp discards the cached one that still includes this parent.
        child->parent_ = nullptr;
        child->transformChanged();
    }
    // The action manager, scheduler and dispatcher refer to the node by its address, so they have
    // to forget it before it is gone.
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    if (EventDispatcher* ev = director().getEventDispatcher())
        ev->removeEventListenersForTarget(this);
}

// --- geometry ---------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    transformChanged();
    // A physics body is told of position and rotation only; changes of scale, anchor and size are
    // not passed on.
    physicsTransformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformChanged();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    transformChanged();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformChanged();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
    physicsTransformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::transformChanged() {
    transformDirty_ = true;
    // Descendants are not touched: they find the newer stamp when their world transform is next
    // asked for, so moving a large subtree costs no more than moving a leaf.
    changedAt_ = ++stamps().lastTransform;
}

const Affine& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    // When the anchor is ignored, the position names the unscaled corner while the anchor stays
    // the pivot. With position (0, 0), an anchor of (50, 25) in points and scale 2, the origin is
    // (50, 25) and the corner moves to (-50, -25).
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // Unrotated nodes skip the trigonometry and get an exact 1 and 0.
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // translate(origin) · rotate(clockwise) · scale · translate(−anchor), multiplied out.
    Affine t;
    // The sign of b makes positive angles clockwise: at 90 degrees and scale 1, a and d are about
    // 0, b is -1 and c is 1, so the point (1, 0) goes to about (0, -1).
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

void Node::refreshWorldTransforms() const {
    bool fresh = true;
    // The cache holds only if it is newer than every node on the path to the root. If it was
    // stamped 10 and the parent then moved at 11, 11 < 10 fails and the transform is rebuilt.
    for (const Node* n = this; n && fresh; n = n->parent_) fresh = n->changedAt_ < worldAt_;
    if (fresh) return;
    Affine t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    toWorld_ = t;
    fromWorld_ = t.inverse();
    // Taken after the rebuild, so it is larger than the stamps along the path. Both directions are
    // stored under this one stamp and cannot drift apart.
    worldAt_ = ++stamps().lastTransform;
}

Affine Node::getNodeToWorldTransform() const {
    refreshWorldTransforms();
    return toWorld_;
}

Affine Node::getWorldToNodeTransform() const {
    refreshWorldTransforms();
    return fromWorld_;
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates, which lets Menu test it against a point in its
    // own space.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    refreshWorldTransforms();
    return fromWorld_.apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    refreshWorldTransforms();
    return toWorld_.apply(nodePoint);
}

// --- look -------------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not the node's own. A parent that does not cascade ends the
    // chain, so ancestors above it have no effect; visitChildren gives the same result by handing
    // down 255.
    if (parent_ && parent_->cascadeOpacity_)
        return mulOpacity(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

// --- the tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The shorter overloads keep the child's present z and tag. A null child is let through to the
    // last overload, which ignores it.
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_ || child == this) {
        logLine("Node: a child that already has a parent cannot be added again");
        return;
    }
    child->tag_ = tag;
    // The child is in the list and knows its parent before onEnter runs, so its handler can
    // already reach the scene and its siblings.
    insertChild(child, localZOrder);
    child->parent_ = this;
    child->transformChanged();
    if (running_) {
        // The handler may remove the child again, and the check after it still reads the child.
        RefPtr<Node> keep(child);
        child->onEnter();
        // While this node's own entry transition still runs, the child gets its
        // transition-finished with the rest of the tree when it ends.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->arrival_ = nextArrival();
    // upper_bound finds the place after equal values: a new 0 among z values 0, 0, 1 goes to index
    // 2, so later siblings are drawn over earlier ones of the same z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const ChildRef& n) { return zz < n->localZ_; });
    children_.insert(std::size_t(pos - children_.begin()), child);
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        // Without a parent the value is just remembered, and addChild(child) uses it later.
        localZ_ = z;
        return;
    }
    ChildList& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    // The list may hold the last reference, and erasing would then destroy the node before it is
    // put back.
    RefPtr<Node> keep(this);
    siblings.erase(std::size_t(it - siblings.begin()));
    // The node is moved without exit or enter calls. Since it goes behind its equals, setting the
    // same z again brings it to the front of them.
    parent_->insertChild(this, z);
}

Node* Node::getChildByTag(int tag) const {
    // If several children share a tag, the first in drawing order is returned.
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Scene* Node::getScene() const {
    // A node that is not running reports no scene, even if the top of its tree is one; a running
    // tree whose root is not a Scene also gives null.
    if (!running_) return nullptr;
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keeps the child alive through its handlers and the erase, whoever else lets go of it.
    RefPtr<Node> child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Exit and cleanup run while parent_ is still set, so overrides can still reach the parent.
    if (cleanup) child->cleanup();
    // The exit handlers may have moved things around; find the child again if they did.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A handler has already removed the child, so there is nothing left to undo.
        if (it == children_.end()) return;
        index = std::size_t(it - children_.begin());
    }
    child->parent_ = nullptr;
    child->transformChanged();
    children_.erase(index);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The node may be destroyed by the time this returns, so a caller without its own reference
    // must not use it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // An exit handler may drop the last reference to this node while its children are still being
    // removed.
    RefPtr<Node> keep(this);
    // The children there are now; what their exit handlers add stays.
    forEachChildNow(children_, [&](Node* c) { removeChild(c, cleanup); });
}

void Node::cleanup() {
    // Covers actions and timers throughout the subtree. Event listeners are not included; onExit
    // removes those.
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    forEachChildNow(children_, [](Node* c) { c->cleanup(); });
}

// --- lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by a handler is entered by addChild at once. The
    // running check below then keeps a snapshot child that was removed and added again from being
    // entered twice.
    running_ = true;
    if (physicsBody_) physicsBody_->onNodeEnter(this);
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason: a child added during this walk gets its call from addChild,
    // and the flag test prevents a second one.
    transitionFinished_ = true;
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_ && !c->transitionFinished_)
            c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // Children leave before their parent, the reverse of entering, so their handlers still find
    // this node running.
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
    running_ = false;
    transitionFinished_ = false;
    // Listeners do not survive an exit: a node that wants touches has to register again in each
    // onEnter.
    if (EventDispatcher* ev = director().getEventDispatcher())
        ev->removeEventListenersForTarget(this);
    if (physicsBody_) physicsBody_->onNodeExit();
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    director().getActionManager()->addAction(action, this);
    return action;
}

// These three ask a runner only when the node has something with it: most nodes never run an
// action, a timer or an update, and a pop lets go of dozens of them at once.
void Node::stopAllActions() {
    if (!actions_.empty()) director().getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) director().getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    director().getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return director().getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return director().getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    director().getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (updateScheduled_) director().getScheduler()->unscheduleUpdate(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delaySeconds,
                        const std::string& key) {
    // The false here makes the timer fire once; schedule passes true to repeat. The delay is
    // converted to ticks, the scheduler's unit.
    director().getScheduler()->schedule(std::move(callback), this, this,
                                        secondsToTicks(delaySeconds), false, key);
}

void Node::schedule(std::function<void(float)> callback, float intervalSeconds,
                    const std::string& key) {
    director().getScheduler()->schedule(std::move(callback), this, this,
                                        secondsToTicks(intervalSeconds), true, key);
}

void Node::unschedule(const std::string& key) {
    director().getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return director().getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (timerCount_ > 0) director().getScheduler()->unscheduleAllForOwner(this);
}

void Node::pauseRecursive() {
    pause();
    forEachChildNow(children_, [](Node* c) { c->pauseRecursive(); });
}

void Node::resumeRecursive() {
    resume();
    forEachChildNow(children_, [](Node* c) { c->resumeRecursive(); });
}

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(DrawList& list, const Affine& parentToWorld, uint8_t parentOpacity) {
    // A hidden node takes its whole subtree with it, whatever the children's own flags say.
    if (!visible_) return;
    // Built from the matrix handed down, so ancestors are not multiplied again for each node and
    // the cached world transforms are left alone.
    Affine world = parentToWorld * getNodeToParentTransform();
    const uint8_t displayed = mulOpacity(opacity_, parentOpacity);
    // Most nodes drawn are leaves: pieces, digits, bursts.
    if (children_.empty())
        draw(list, world, displayed);
    else
        visitChildren(list, world, displayed);
}

void Node::visitChildren(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) {
    // A displayed opacity of 128 goes down as 128 when cascading; otherwise the children start
    // again from 255.
    uint8_t down = cascadeOpacity_ ? displayedOpacity : 255;
    std::size_t i = 0;
    // This walk uses the live list and a count taken once, not a snapshot, so a draw or visit
    // override must not add or remove children of this node.
    const std::size_t n = children_.size();
    // The list is sorted, so negative z values form its front part. With -2, -1, 0 and 3, the
    // first two are drawn beneath this node's own picture and the others above it.
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(list, nodeToWorld, down);
    draw(list, nodeToWorld, displayedOpacity);
    for (; i < n; ++i) children_[i]->visit(list, nodeToWorld, down);
}

// --- physics ----------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body) {
    if (physicsBody_ == body) return;
    RefPtr<Ref> keep = physicsHold_;  // the old body goes only after it has been told
    if (physicsBody_ && running_) physicsBody_->onNodeExit();
    // physicsBody_ is the pointer that is used and physicsHold_ the reference that keeps it alive,
    // so both must change together. Off stage, the body is told later, by onEnter.
    physicsBody_ = body;
    physicsHold_ = body;
    if (physicsBody_ && running_) physicsBody_->onNodeEnter(this);
}

void Node::setPhysicsTransform(Vec2 positionInParent, float rotationDegrees) {
    // The flag stops an echo: the setters would otherwise report the body's own movement back to
    // it as a change made by the game.
    applyingPhysics_ = true;
    setPosition(positionInParent);
    setRotation(rotationDegrees);
    applyingPhysics_ = false;
}

void Node::physicsTransformChanged() {
    if (physicsBody_ && !applyingPhysics_) physicsBody_->onNodeTransformChanged();
}

}  // namespace engine
