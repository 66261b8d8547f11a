// Gameplay: the item manager. Items live in the candy manager's list and act through it; this one
// only keeps the game's layer for whoever needs it beside the candy manager.
#pragma once

#include "engine/core/Ref.h"

class GameScene;

class PropertyManager : public engine::Ref {
public:
    static PropertyManager* getInstance();
    bool init() { return true; }

    GameScene* getLayer() const { return layer_; }
    void setLayer(GameScene* layer) { layer_ = layer; }
    // Items need nothing per tick.
    void update(float) {}

private:
    GameScene* layer_ = nullptr;
};
