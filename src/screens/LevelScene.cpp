#include "screens/LevelScene.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/particle/ParticleBatchNode.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "frame/DLog.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"
#include "screens/LevelLayer.h"
#include "screens/LevelSelectPage.h"
#include "screens/PictureSize.h"

using namespace engine;

LevelScene* LevelScene::instance = nullptr;

LevelScene* LevelScene::create() {
    return engine::create<LevelScene>();
}

LevelScene* LevelScene::getInstance() {
    return instance;
}

LevelScene::~LevelScene() {
    // A scroller outliving its scene must not reach a freed one.
    if (instance == this) instance = nullptr;
}

bool LevelScene::init() {
    if (!Scene::init()) return false;
    instance = this;
    const Size win = Director::getInstance().getWinSize();

    levelLayer = LevelLayer::create();
    if (!levelLayer) return false;
    for (int p = 0; p < 3; ++p)
        levelLayer->addNode(LevelSelectPage::create("images/game/selectLevelBg.png", p));

    if (Sprite* bg = Sprite::create("images/game/bg_pass.jpg")) {
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg, 0);
    }
    if (ImageButton* back = ImageButton::create("images/game/btn_back.png",
                                                "images/game/btn_back_s.png", nullptr)) {
        back->setPosition(60, win.height - 70);
        back->addTouchEventListener(&LevelScene::onGameBack, this);
        addChild(back, 1);
    }
    addChild(levelLayer, 0);
    initPageMarks();
    initSnow();
    initKeyboard();
    return true;
}

void LevelScene::initPageMarks() {
    const Size win = Director::getInstance().getWinSize();
    const float m2 = pictureWidth("images/game/page_mark2.png", kFallbackMarkWidth);
    const float x0 = (win.width - 3 * m2) / 2;
    const float y = win.height / 9;
    for (int i = 0; i < 3; ++i) {
        if (Sprite* mark = Sprite::create("images/game/page_mark2.png")) {
            mark->setPosition(x0 + i * m2, y);
            addChild(mark, 0);
        }
    }
    if (Sprite* current = Sprite::create("images/game/page_mark1.png")) {
        current->setPosition(x0, y);
        addChild(current, 0, kTagPageMark);
    }
}

void LevelScene::initSnow() {
    const Size win = Director::getInstance().getWinSize();
    ParticleSystem* snow = ParticleSystem::create("images/game/snow.plist");
    if (!snow) return;
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(snow->getTexture(), 500);
    if (!batch) return;
    snow->setPosition(win.width / 2, win.height);
    batch->addChild(snow);
    batch->setPosition(0, 0);
    addChild(batch, 10);
}

void LevelScene::initKeyboard() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key == KeyCode::Back) onGameBack(nullptr, nullptr, event);
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void LevelScene::onGameBack(Node*, Touch*, Event*) {
    DLog::d("game back !");
    SceneManager::getInstance()->changeScene(en_StartScene);
}
