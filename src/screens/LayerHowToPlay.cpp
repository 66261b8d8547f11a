/*
 * Shows one picture board over another screen and holds back the input meant for that screen until
 * it closes. init registers the touch and key listeners and then draws the board, hint and button.
 * A finished touch, the close button and the back key all end in close, which removes the layer
 * and then runs the stored callback. showOnce is the guarded way in: a saved flag decides whether
 * the overlay opens.
 */
#include "screens/LayerHowToPlay.h"

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/Language.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"

using namespace engine;

bool LayerHowToPlay::showOnce(Node* parent, std::function<void()> then) {
    KeyValueStore& store = KeyValueStore::getInstance();
    // On false, `then` is neither kept nor run, so the caller has to go on by itself.
    if (!parent || store.getBoolForKey(SavedKeys::kHowToPlaySeen, false)) return false;
    SceneManager::getInstance()->changeLayer(en_HowToPlayLayer, parent, kZ, kTag);
    // The overlay is found again by its tag; if it is not there, the flag stays unset and a later
    // call tries again.
    auto* overlay = dynamic_cast<LayerHowToPlay*>(parent->getChildByTag(kTag));
    if (!overlay) return false;
    // Remembered as soon as it shows: leaving the app meanwhile does not bring it back.
    store.setBoolForKey(SavedKeys::kHowToPlaySeen, true);
    store.flush();
    overlay->setOnClose(std::move(then));
    return true;
}

bool LayerHowToPlay::init() {
    if (!BasicLayer::init()) return false;
    EventDispatcher* events = Director::getInstance().getEventDispatcher();
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    events->addEventListenerWithSceneGraphPriority(touches, this);
    // The back key closes the overlay only, not the screen under it.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        // Without this the key could reach the screen below as well, where LayerStart would ask to
        // leave the app and LevelScene would change scene.
        if (event) event->stopPropagation();
        close();
    };
    events->addEventListenerWithSceneGraphPriority(keys, this);
    initView();
    return true;
}

void LayerHowToPlay::initView() {
    initBackGround();
    initButton();
}

void LayerHowToPlay::initBackGround() {
    const Size win = Director::getInstance().getWinSize();
    if (Sprite* board = Sprite::create("images/game/bg_howto.png")) {
        board->setPosition(win.width / 2, win.height / 2);
        addChild(board, -1);
    }
    // On the board's bottom strip, in the board's ink.
    if (Label* hint = Label::createWithSystemFont(Language::text("howto.hint"), "Arial", 36)) {
        hint->setHorizontalAlignment(TextAlign::Center);
        hint->setTextColor(Color4B{12, 112, 104, 255});
        hint->setPosition(win.width / 2, win.height / 2 - 466);
        addChild(hint, 5);
    }
}

void LayerHowToPlay::initButton() {
    const Size win = Director::getInstance().getWinSize();
    if (ImageButton* button =
            ImageButton::create("images/game/btn_close.png", "images/game/btn_close_s.png")) {
        button->setPosition(win.width / 2 + 296, win.height / 2 + 506);
        button->addTouchEventListener(&LayerHowToPlay::onGameClose, this);
        addChild(button, 6);
    }
}

void LayerHowToPlay::close() {
    // One tap may arrive both through the button and through the layer's own touch; the flag lets
    // only the first one act.
    if (bIsClosed) return;
    bIsClosed = true;
    // The layer may go with removeSelf; what runs next is taken out of it first.
    std::function<void()> then = std::move(onClose_);
    AudioManager::getInstance()->playSound(kSoundClick, false);
    removeSelf();
    // Only the local copy is used here, since members may be gone after removeSelf.
    if (then) then();
}

// Claiming the touch keeps it from the screen below and brings its end to onTouchEnded.
bool LayerHowToPlay::onTouchBegan(Touch*, Event*) {
    return true;
}

void LayerHowToPlay::onTouchEnded(Touch*, Event*) {
    close();
}

void LayerHowToPlay::onGameClose(Node*, Touch*, Event*) {
    close();
}
