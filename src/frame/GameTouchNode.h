// Frame: a plain node that turns touches into callbacks (the click protocol of TouchClick.h); the
// base of the game's buttons. Having no content size of its own, its area is the union of its
// visible descendants' boxes.
#pragma once

#include "engine/scene/Node.h"
#include "frame/TouchClick.h"

class GameTouchNode : public TouchClick<engine::Node, engine::Node> {
public:
    static GameTouchNode* create() { return engine::create<GameTouchNode>(); }

protected:
    ~GameTouchNode() override = default;
};
