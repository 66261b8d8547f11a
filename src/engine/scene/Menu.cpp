/*
 * Follows one touch at a time from press to release and turns it into a pressed look and, at the
 * end, an activation. Entering the stage registers a listener whose callbacks lead to the private
 * touch methods. The begin handler records the item, the touch and its starting point, and the
 * move and end handlers ignore a touch other than the recorded one. Drag distance, cancellation
 * and leaving the stage drop that record without activating.
 */
#include "engine/scene/Menu.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWith<Menu>([&](Menu& m) { return m.initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Made anew on each entry, because Node::onExit removes the node's listeners. swallow_ is read
    // only here, so a later change waits for the next entry.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow_);
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void Menu::onExit() {
    // Without this an item held while the menu leaves would still look pressed when the menu
    // returns.
    letGo();
    Layer::onExit();
}

bool Menu::shownOnScreen() const {
    // A hidden ancestor hides the menu without changing the menu's own flag, so the whole parent
    // chain is asked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const auto& kids = getChildren();
    // Children are drawn in list order, so walking backwards meets the topmost item first. Item
    // rectangles are in the menu's space, which is why the point is converted once, before the
    // loop.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (!enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    // A second finger takes over (and a touch whose end never came, say while the menu was
    // paused, cannot hold the menu forever).
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    trackedTouch_ = touch;
    beganAt_ = touch->getLocation();
    item->selected();
    return true;
}

bool Menu::travelledTooFar(const Touch* touch) const {
    // This is the straight distance from the start, and reaching the limit exactly already counts.
    // During a move it makes the menu let go for good, so coming back to the item does not press
    // it again.
    return clickTravel_ > 0 && touch->getLocation().distance(beganAt_) >= clickTravel_;
}

void Menu::letGo() {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_ = nullptr;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracked_ || touch != trackedTouch_.get()) return;
    if (travelledTooFar(touch)) {
        letGo();
        return;
    }
    bool on = itemAt(touch->getLocation()) == tracked_.get();
    if (on && !tracked_->isSelected()) tracked_->selected();
    if (!on && tracked_->isSelected()) tracked_->unselected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_ || touch != trackedTouch_.get()) return;
    // The hold ends before activate runs, and the local reference keeps the item alive through a
    // callback that may remove the menu.
    RefPtr<MenuItem> item = std::move(tracked_);
    trackedTouch_ = nullptr;
    item->unselected();
    if (itemAt(touch->getLocation()) == item.get() && !travelledTooFar(touch)) item->activate();
}

void Menu::touchCancelled() {
    letGo();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding leaves one gap fewer than there are items. Heights 20 and 30 with
    // padding 5 give 55, so y starts at 27.5 and the centres land at 17.5 and -12.5. Placing by
    // centre relies on the items' middle anchor.
    float height = -padding;
    for (const auto& c : getChildren())
        height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (const auto& c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // Widths 40 and 60 with padding 10 give 110: the row runs from -55 to 55, with centres at -35
    // and 25.
    float width = -padding;
    for (const auto& c : getChildren())
        width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
