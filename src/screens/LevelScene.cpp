/*
 * Puts together the level selection: three pages in a LevelLayer, a row of page marks, a back
 * button, snow, and key and wheel input. Marks, keys and wheel all turn pages through the layer's
 * turnTo, which keeps the index in range, so the handlers here pass on neighbours without checking
 * them. In the other direction, the layer reaches the current-page mark through getInstance, which
 * init fills and the destructor clears.
 */
#include "screens/LevelScene.h"

#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventMouse.h"
#include "engine/particle/ParticleBatchNode.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "frame/DLog.h"
#include "frame/ImageButton.h"
#include "frame/KeyFocus.h"
#include "frame/NearestInDirection.h"
#include "frame/SceneManager.h"
#include "screens/LevelLayer.h"
#include "screens/LevelSelectPage.h"
#include "screens/PictureSize.h"

using namespace engine;

namespace {

// The level scene on stage, if any (the scene graph owns it).
LevelScene*& current() {
    static auto* const slot =
        engine::Runtime::get().keep(new LevelScene*(nullptr), [](LevelScene*& s) { s = nullptr; });
    // Returned by reference, so init and the destructor can write the slot as well as read it.
    return *slot;
}

}  // namespace

LevelScene* LevelScene::create() {
    return engine::create<LevelScene>();
}

LevelScene* LevelScene::getInstance() {
    return current();
}

// The slot is cleared only if it still names this scene, because a newer one may have registered
// itself in init before this one is destroyed.
LevelScene::~LevelScene() {
    // A scroller outliving its scene must not reach a freed one.
    if (current() == this) current() = nullptr;
}

bool LevelScene::init() {
    if (!Scene::init()) return false;
    current() = this;
    const Size win = Director::getInstance().getWinSize();

    levelLayer = LevelLayer::create();
    if (!levelLayer) return false;
    // The count of three is repeated in initPageMarks, both in its loop and in the row's width;
    // the places have to change together.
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
    initWheel();
    return true;
}

void LevelScene::initPageMarks() {
    const Size win = Director::getInstance().getWinSize();
    const float m2 = pictureWidth("images/game/page_mark2.png", kFallbackMarkWidth);
    // For example, a window 720 wide and marks 40 wide give x0 = (720 - 120) / 2 = 300, with marks
    // at 300, 340 and 380.
    const float x0 = (win.width - 3 * m2) / 2;
    const float y = win.height / 9;
    for (int i = 0; i < 3; ++i) {
        if (ImageButton* mark =
                ImageButton::create("images/game/page_mark2.png", "images/game/page_mark2.png")) {
            mark->setPosition(x0 + i * m2, y);
            // The tag is the page's index, which onPageMark reads back.
            mark->setTag(i);
            mark->addTouchEventListener(&LevelScene::onPageMark, this);
            addChild(mark, 0);
        }
    }
    // Starts on the first place, matching the layer's initial page 0; from then on LevelLayer
    // moves it by its tag.
    if (Sprite* current = Sprite::create("images/game/page_mark1.png")) {
        current->setPosition(x0, y);
        addChild(current, 0, kTagPageMark);
    }
}

void LevelScene::initSnow() {
    const Size win = Director::getInstance().getWinSize();
    ParticleSystem* snow = ParticleSystem::create("images/game/snow.plist");
    if (!snow) return;
    // The batch is made from the snow's own texture, so the particle system has to exist first.
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(snow->getTexture(), 500);
    if (!batch) return;
    snow->setPosition(win.width / 2, win.height);
    batch->addChild(snow);
    // With the batch at the origin, the snow's position just below counts as a scene position: the
    // middle of the top edge. The z of 10 puts the flakes above the pages, marks and back button.
    batch->setPosition(0, 0);
    addChild(batch, 10);
}

void LevelScene::initKeyboard() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event* event) {
        const int page = levelLayer->getCurrNode();
        switch (key) {
            case KeyCode::Back:
                onGameBack(nullptr, nullptr, event);
                break;
            case KeyCode::Left:
            case KeyCode::Right:
                // A shown focus moves along its row; at the row's end the page turns. Either way
                // the key is this screen's.
                event->stopPropagation();
                // Only Left and Right reach this line, so arrowDirection has a direction to give
                // and its result can be dereferenced.
                if (KeyFocus::getInstance()->move(*arrowDirection(key))) break;
                levelLayer->turnTo(page + (key == KeyCode::Left ? -1 : 1));
                break;
            case KeyCode::PageUp:
                // On the first page this asks for -1, which turnTo clamps to 0.
                levelLayer->turnTo(page - 1);
                break;
            case KeyCode::PageDown:
                levelLayer->turnTo(page + 1);
                break;
            default:
                break;
        }
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void LevelScene::initWheel() {
    auto* listener = EventListenerMouse::create();
    listener->onMouseScroll = [this](EventMouse* wheel) {
        // Scrolling down (or to the right) reads on, as down a page of text.
        const float step = wheel->getScrollY() != 0 ? -wheel->getScrollY() : wheel->getScrollX();
        // One scroll event turns one page, however large its step: a vertical scroll of -3 gives a
        // step of 3 and still just the next page. The horizontal value counts only when the
        // vertical one is 0.
        if (step != 0) levelLayer->turnTo(levelLayer->getCurrNode() + (step > 0 ? 1 : -1));
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void LevelScene::onPageMark(Node* node, Touch*, Event*) {
    // Tapping the mark of the page already shown moves no mark and only slides the layer to where
    // it belongs.
    if (node) levelLayer->turnTo(node->getTag());
}

// Serves both the back button and the back key; it reads none of its arguments, which is why the
// key handler can pass null.
void LevelScene::onGameBack(Node*, Touch*, Event*) {
    DLog::d("game back !");
    SceneManager::getInstance()->changeScene(en_StartScene);
}
