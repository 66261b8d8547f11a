#include "screens/HealthLayer.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/resource/FileUtils.h"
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
    scheduleOnce([this](float) { setbCanSkip(true); }, kSkipAfterSeconds, "canSkip");
    initInput();
    return true;
}

void HealthLayer::initInput() {
    engine::EventDispatcher* events = engine::Director::getInstance().getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { skip(); };
    events->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { skip(); };
    events->addEventListenerWithSceneGraphPriority(keys, this);
}

void HealthLayer::skip() {
    if (!getbCanSkip()) return;
    unschedule("jumpNextScene");
    jumpNextScene(0);
}

void HealthLayer::jumpNextScene(float) {
    // A tap during the fade out would open the start screen twice.
    if (bIsLeaving) return;
    // The pictures past the splash may still be on their way (a web page): the splash stays up,
    // looking again now and then, rather than open a screen without them.
    if (!engine::FileUtils::getInstance().allArrived()) {
        scheduleOnce([this](float dt) { jumpNextScene(dt); }, kArrivalCheckSeconds,
                     "jumpNextScene");
        return;
    }
    bIsLeaving = true;
    SceneManager::getInstance()->changeScene(en_StartScene);
}
