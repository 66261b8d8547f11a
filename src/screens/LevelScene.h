// Screens: the level selection, three swiped pages of fifteen level cards under falling snow.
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

    LevelLayer* getLevelLayer() const { return levelLayer; }

    static constexpr int kTagPageMark = 888;

protected:
    ~LevelScene() override;

private:
    void initPageMarks();
    void initSnow();
    void initKeyboard();

    static LevelScene* instance;
    LevelLayer* levelLayer = nullptr;  // a child of the scene
};
