// Screens: the level selection, three swiped pages of fifteen level cards under falling snow. The
// pages also turn with the arrow keys, Page Up/Down, the mouse wheel and a click on a page mark.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class LevelLayer;

class LevelScene : public engine::Scene {
public:
    static LevelScene* create();
    // The level selection built last; null once it is gone.
    static LevelScene* getInstance();

    bool init() override;

    void onGameBack(engine::Node* node, engine::Touch* touch, engine::Event* event);
    // A page mark's click: the mark's tag is its page.
    void onPageMark(engine::Node* node, engine::Touch* touch, engine::Event* event);

    LevelLayer* getLevelLayer() const { return levelLayer; }

    static constexpr int kTagPageMark = 888;

protected:
    ~LevelScene() override;

private:
    void initPageMarks();
    void initSnow();
    void initKeyboard();
    void initWheel();

    LevelLayer* levelLayer = nullptr;  // a child of the scene
};
