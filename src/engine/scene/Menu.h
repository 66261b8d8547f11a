// Menu: a layer of MenuItems. A touch that begins on an enabled, visible item is claimed and
// swallowed (nothing under the menu hears it); the item shows pressed while the touch is on it
// and is activated when the touch ends on it. A touch that ends elsewhere activates nothing.
//
// A menu that stands on something that scrolls lets its touches through to it and gives up a
// touch that travels as far as a drag of the scroller: a drag that begins on an item scrolls and
// clicks nothing.
//
// The menu's position is its origin (a layer: lower-left corner); items are placed in its
// coordinates. Where items overlap, the one drawn on top is hit.
#pragma once

#include <vector>

#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(MenuItem* first, I*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Whether a touch the menu takes is hidden from what lies under it (yes unless told); set
    // before the menu enters the stage.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    // A touch that gets this far from where it began is no click any more (0: never given up).
    void setClickTravel(float distance) { clickTravel_ = distance; }

    // Lays the items out in a column (a row) centred on the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onEnter() override;
    void onExit() override;

    // The enabled, visible item under a point in world coordinates, or null.
    MenuItem* itemAt(Vec2 worldPoint) const;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    bool shownOnScreen() const;
    bool travelledTooFar(const Touch* touch) const;
    void letGo();

    bool enabled_ = true;
    bool swallow_ = true;
    float clickTravel_ = 0;
    Vec2 beganAt_;
    RefPtr<MenuItem> tracked_;  // the item the held touch began on
    RefPtr<Touch> trackedTouch_;
};

}  // namespace engine
