// Screens: the about overlay, opened on the start screen. A picture and a hint; the next touch
// anywhere closes it, and it swallows what it takes so nothing under it is touched meanwhile.
#pragma once

#include "frame/BasicLayer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class LayerAbout : public BasicLayer {
public:
    static LayerAbout* create() { return engine::create<LayerAbout>(); }
    bool init() override;
    void initView();
    void initBackGround();
    void initButton() {}

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
};
