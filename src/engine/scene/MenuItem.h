// MenuItem: the tappable entries of a Menu. An item is activated when a touch that began on it
// ends on it; activation calls the item's callback with the item as sender.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    // Calls the callback when the item is enabled.
    virtual void activate();
    // The pressed look, while a touch that began on the item is on it.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The touch area, in the menu's coordinates.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn by up to three nodes: the normal look, the pressed look and the disabled look
// (each optional but the first; a missing look falls back to the normal one).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  Callback callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateLook();

private:
    void replaceImage(Node*& slot, Node* image, int z);

    // Children of the item (the tree owns them).
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// The looks loaded as pictures. Null when the normal picture cannot be loaded; a pressed or
// disabled picture that cannot be loaded leaves that look out (with a log line).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected,
                       const std::string& disabled, Callback callback);
};

// Two or more items, one shown at a time. Activating moves to the next item first and then calls
// the toggle's callback, so the callback reads the new state.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(Callback callback,
                                              const std::vector<MenuItem*>& items);
    template <class... I>
    static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, I*... rest) {
        return createWithCallback(std::move(callback), std::vector<MenuItem*>{first, rest...});
    }
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Changes the look without calling back. Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
    MenuItem* shown_ = nullptr;  // the child now shown
};

}  // namespace engine
