// Screens: the how-to-play overlay. One board of pictures (a group of three tapped, the aim and
// the draining bar, the three skills, the items), opened from the start screen's help button and
// once, for a new profile, before its first level from the level selection. A tap anywhere, its
// close button or the back key closes it; it swallows what it takes meanwhile.
#pragma once

#include <functional>

#include "frame/BasicLayer.h"

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

class LayerHowToPlay : public BasicLayer {
public:
    static constexpr int kTag = 808;
    static constexpr int kZ = 20001;

    static LayerHowToPlay* create() { return engine::create<LayerHowToPlay>(); }
    // Opens the overlay over `parent` unless this profile has seen it on entering a level; then
    // `then` runs when it closes. False (and nothing shown) when it has been seen.
    static bool showOnce(engine::Node* parent, std::function<void()> then);

    bool init() override;
    void initView();
    void initBackGround();
    void initButton();

    // Runs once, after the overlay has gone.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    // Closes the overlay and its dimming; a second call does nothing.
    void close();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onGameClose(engine::Node* node, engine::Touch* touch, engine::Event* event);

private:
    std::function<void()> onClose_;
    bool bIsClosed = false;
};
