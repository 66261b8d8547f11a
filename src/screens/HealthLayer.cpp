#include "screens/HealthLayer.h"

#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/SceneManager.h"

engine::Scene* HealthLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    HealthLayer* layer = HealthLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool HealthLayer::init() {
    if (!BasicLayer::init()) return false;
    engine::Size win = engine::Director::getInstance().getWinSize();
    // A missing picture leaves the splash black; it still leads on to the start screen.
    if (engine::Sprite* picture = engine::Sprite::create("bg/jk.jpg")) {
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture, 0);
    }
    scheduleOnce([this](float dt) { jumpNextScene(dt); }, kShowSeconds, "jumpNextScene");
    return true;
}

void HealthLayer::jumpNextScene(float) {
    SceneManager::getInstance()->changeScene(en_StartScene);
}
