/*
 * Implements the pressed, enabled and activated states of menu entries and the looks that go with
 * them. The sprite item holds its looks as children and makes one visible at a time; the image
 * item loads pictures and hands them to it. The toggle keeps references to its entries but has
 * just the current one in the tree. Where a subclass overrides a state change, the base flag is
 * set first, because the look is chosen from it.
 */
#include "engine/scene/MenuItem.h"

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- MenuItem ---------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    return createWith<MenuItem>(
        [&](MenuItem& m) { return m.initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    // Menu alignment computes item centres and passes them as positions, which is right only with
    // this anchor.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Lets a fade of the item reach the child nodes that make up its look.
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // Copies: the callback may close the menu, and with it this item.
    RefPtr<Node> keep(this);
    // An item without a callback activates silently. The copied function also stays intact if the
    // callback calls setCallback on its own item.
    if (Callback cb = callback_) cb(this);
}

// --- MenuItemSprite ---------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createWith<MenuItemSprite>([&](MenuItemSprite& m) {
        return m.initWithNormalSprite(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          Callback callback) {
    // A null normal node is refused before anything is set up; the other two may be null and then
    // leave their slots empty.
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (slot == image) return;
    // The tree may hold the last reference to the old node, so slot has to be overwritten before
    // updateLook, which goes through all three pointers.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With its lower-left corner at the item's origin, the picture covers exactly the item's
        // content area when both have the same size.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, z);
    }
    updateLook();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // The touch area follows the normal look alone: a larger pressed picture does not widen it,
    // and a null normal keeps the previous size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemSprite::updateLook() {
    // Disabled wins over pressed: an item disabled while held shows its disabled look, or the
    // normal one if it has none, even though selected_ is still true.
    Node* show = normal_;
    if (!enabled_ && disabled_)
        show = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        show = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == show);
}

// --- MenuItemImage ----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createWith<MenuItemImage>([&](MenuItemImage& m) {
        return m.initWithFiles(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    Sprite* n = normal.empty() ? nullptr : Sprite::create(normal);
    if (!n) {
        log("MenuItemImage: no normal picture '%s'", normal.c_str());
        return false;
    }
    // Loaded only once the normal picture is there. A null result is passed on as a missing look
    // and does not fail the item.
    Sprite* s = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, std::move(callback));
}

// --- MenuItemToggle ---------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback,
                                                   const std::vector<MenuItem*>& items) {
    return createWith<MenuItemToggle>(
        [&](MenuItemToggle& t) { return t.initWithItems(std::move(callback), items); });
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items)
        if (item) items_.emplace_back(item);
    // At least one entry is required, since activate takes the next index modulo the count.
    if (items_.empty()) return false;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // The entry joins the end of the cycle and enters the tree only when it is selected.
    if (item) items_.emplace_back(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    // The test of shown_ lets the first call through: index_ is already 0 then, but nothing has
    // been added yet.
    if (index == index_ && shown_) return;
    index_ = index;
    if (shown_) {
        // No cleanup, because the entry may be shown again and should keep its actions and timers.
        // The reference in items_ keeps it alive outside the tree.
        removeChild(shown_, false);
        shown_ = nullptr;
    }
    MenuItem* item = items_[index].get();
    shown_ = item;
    addChild(item, 0);
    // The toggle takes the size of the entry shown, so its touch area can change with each step.
    // An 80x40 entry is centred at (40, 20).
    Size s = item->getContentSize();
    setContentSize(s);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(s.width / 2, s.height / 2));
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    RefPtr<Node> keep(this);
    // Of three entries, index 2 steps to (2 + 1) % 3 = 0. The enabled check has to come before
    // this, or a disabled toggle would change its state without calling back. The entries' own
    // callbacks are not called.
    setSelectedIndex((index_ + 1) % unsigned(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // The press is passed to the entry shown. Menu calls unselected before activate, so the old
    // entry loses its pressed look before the toggle moves on.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden entries are told as well, so one shown later already has the right look.
    for (auto& item : items_) item->setEnabled(enabled);
}

}  // namespace engine
