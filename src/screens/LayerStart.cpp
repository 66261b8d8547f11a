/*
 * Builds the start menu and turns its buttons into scene changes, overlays and saved choices. init
 * draws the background and the buttons, starts the menu music, and then listens for the back key.
 * Button handlers set what the next scene depends on, such as the game mode or the language,
 * before they ask SceneManager for the change. The option button opens and closes a small panel
 * whose two switches store their state in AudioManager and then announce it as a custom event.
 * bIsClicked records whether that panel is meant to be open.
 */
#include "screens/LayerStart.h"

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/GameManager.h"
#include "data/Language.h"
#include "engine/Director.h"
#include "engine/action/Actions.h"
#include "engine/app/Host.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DLog.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"
#include "screens/LayerHowToPlay.h"

using namespace engine;

namespace {

// The custom events carry "on" as any non-null pointer, which the listener only tests for null:
// a constant of the program's, never written through.
constexpr int kOptionOn = 1;

// One button as data: its two pictures, its place and z order on the layer, and the member
// function that a touch calls.
struct ButtonRow {
    const char* normal;
    const char* pressed;
    Vec2 position;
    int z;
    void (LayerStart::*handler)(Node*, Touch*, Event*);
};

// Returns null when the button cannot be made, in which case nothing is added; a caller that uses
// the result has to test it, as initButton does before starting the animations.
ImageButton* addButton(LayerStart* layer, const ButtonRow& row) {
    ImageButton* button = ImageButton::create(row.normal, row.pressed, nullptr);
    if (!button) return nullptr;
    button->setPosition(row.position);
    button->addTouchEventListener(row.handler, layer);
    layer->addChild(button, row.z);
    return button;
}

// Grows to 1.1 in one second and shrinks back to 1.0 in the next, so a cycle takes two seconds.
// Each call builds a new action, because one running action belongs to one node.
Action* breathing() {
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f)}));
}

// A switch: state 0 shows `off`, state 1 shows `on`, each picture for both looks of its item.
MenuItemToggle* makeSwitch(const char* off, const char* on, bool isOn,
                           std::function<void(Ref*)> callback) {
    MenuItemImage* offItem = MenuItemImage::create(off, off);
    MenuItemImage* onItem = MenuItemImage::create(on, on);
    if (!offItem || !onItem) return nullptr;
    // The order of the items sets the meaning of the index: 0 is off and 1 is on, which
    // applySwitch relies on when it reads the index back.
    MenuItemToggle* toggle =
        MenuItemToggle::createWithCallback(std::move(callback), {offItem, onItem});
    if (toggle) toggle->setSelectedIndex(isOn ? 1 : 0);
    return toggle;
}

}  // namespace

Scene* LayerStart::createScene() {
    Scene* scene = Scene::create();
    LayerStart* layer = engine::create<LayerStart>();
    // Either object may fail to be created; the caller then gets null rather than an empty scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LayerStart::init() {
    if (!BasicLayer::init()) return false;
    initView();
    initKeyboard();
    return true;
}

void LayerStart::initView() {
    initBackGround();
    initButton();
#if CANDYBOX_SHOW_ABOUT
    const Size win = Director::getInstance().getWinSize();
    addButton(this, {"images/game/btn_about.png", "images/game/btn_about_s.png",
                     Vec2(80, win.height - 80), 0, &LayerStart::onGameAbout});
    initInfoBanHao();
#endif
    AudioManager::getInstance()->playMusic(kMusicMenu, true);
}

void LayerStart::initBackGround() {
    const Size win = Director::getInstance().getWinSize();
    if (Sprite* bg = Sprite::create("images/game/bg_main.jpg")) {
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg, -1);
    }
    if (Sprite* logo = Sprite::create("images/game/img_logo.png")) {
        logo->setPosition(win.width / 2, win.height / 2 + 400);
        addChild(logo, 1);
    }
}

void LayerStart::initButton() {
    const Size win = Director::getInstance().getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    ImageButton* enter =
        addButton(this, {"images/game/btn_enter.png", "images/game/btn_enter_s.png",
                         Vec2(cx, cy - 100), 3, &LayerStart::onGameStart});
    ImageButton* endless =
        addButton(this, {"images/game/btn_end_start.png", "images/game/btn_end_start_s.png",
                         Vec2(cx, cy - 320), 3, &LayerStart::onGameStartNoEnd});
    // Only the two buttons that start a game pulse; either may be null if its pictures did not
    // load.
    if (enter) enter->runAction(breathing());
    if (endless) endless->runAction(breathing());
    addButton(this, {"images/game/btn_close.png", "images/game/btn_close_s.png",
                     Vec2(win.width - 80, win.height - 80), 0, &LayerStart::onGameClose});
    // A new screen has no option panel yet, so the flag starts out matching that.
    setbIsClicked(false);
    addButton(this, {"images/game/btn_option.png", "images/game/btn_option_s.png", Vec2(80, 100), 2,
                     &LayerStart::onGameOption});
    addButton(this, {"images/game/btn_help.png", "images/game/btn_help_s.png",
                     Vec2(win.width - 80, 100), 2, &LayerStart::onGameHelp});
    addButton(this, {"images/game/btn_lang.png", "images/game/btn_lang_s.png",
                     Vec2(win.width - 230, 100), 2, &LayerStart::onGameLanguage});
}

void LayerStart::initInfoBanHao() {
    if (Sprite* notice = Sprite::create("images/game/info_bh.png")) {
        notice->setScale(1.2f);
        notice->setPosition(360, 170);
        addChild(notice, 5);
    }
}

void LayerStart::initKeyboard() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::Back) onKeyBack();
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void LayerStart::onKeyBack() {
    // The lookup works because onGameAbout opens the overlay under kTagAbout. The cast gives null
    // both when no such child exists and when it is not a BasicLayer, and the exit dialog follows
    // in either case.
    if (auto* about = dynamic_cast<BasicLayer*>(getChildByTag(kTagAbout))) {
        about->removeSelf();
        return;
    }
    DLog::d("game close !");
    Host::get().showDialogExit();
}

void LayerStart::onGameStart(Node*, Touch*, Event*) {
    DLog::d("game start !");
    DLog::d("game start !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // Mode 1 goes through the level selection. The mode is set before the change so that the next
    // scene already finds it.
    GameManager::getInstance()->setiGameMode(1);
    SceneManager::getInstance()->changeScene(en_LevelScene);
}

void LayerStart::onGameStartNoEnd(Node*, Touch*, Event*) {
    DLog::d("game start end !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // Mode 2 skips the level selection and goes straight to the game scene.
    GameManager::getInstance()->setiGameMode(2);
    SceneManager::getInstance()->changeScene(en_GameScene);
}

// Leads to the same dialog as the back key, but with a click and without looking for an open about
// overlay first.
void LayerStart::onGameClose(Node*, Touch*, Event*) {
    DLog::d("game close !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    Host::get().showDialogExit();
}

void LayerStart::onGameAbout(Node*, Touch*, Event*) {
    DLog::d("game about !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    SceneManager::getInstance()->changeLayer(en_AboutLayer, this, kZAbout, kTagAbout, -1,
                                             Vec2(0, 0));
}

void LayerStart::onGameOption(Node* node, Touch*, Event*) {
    DLog::d("game option !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // The flag, not a search for the panel, decides between opening and closing, so it has to
    // change together with the panel. The option button itself is passed on because addViewButton
    // places the panel by it.
    if (getbIsClicked()) {
        setbIsClicked(false);
        removeViewButton(node);
    } else {
        setbIsClicked(true);
        addViewButton(node);
    }
}

void LayerStart::onGameHelp(Node*, Touch*, Event*) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // Opened directly rather than through showOnce, so the saved flag is neither read nor set: the
    // help button works any number of times and does not use up the showing before the first
    // level.
    SceneManager::getInstance()->changeLayer(en_HowToPlayLayer, this, LayerHowToPlay::kZ,
                                             LayerHowToPlay::kTag);
}

void LayerStart::onGameLanguage(Node*, Touch*, Event*) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // Wraps round after the last language: with three of them, 0 leads to 1, 1 to 2, and 2 to (2 +
    // 1) % 3 = 0. This needs the language values to run from 0 without gaps.
    const unsigned next = (unsigned(Language::current()) + 1) % Strings::kLanguageCount;
    Language::choose(Strings::Language(next));
    SceneManager::getInstance()->changeScene(en_StartScene);
}

void LayerStart::addViewButton(Node* optionButton) {
    Sprite* panel = Sprite::create("images/game/img_bg_btn.png");
    if (!panel) return;
    // Anchored at the middle of its left edge, the panel starts at the option button's centre and
    // extends to the right. Its z of 1 is below the button's 2, so the button stays on top and can
    // close it again.
    panel->setAnchorPoint(Vec2(0, 0.5f));
    panel->setPosition(optionButton->getPosition());
    addChild(panel, 1, kTagOptionPanel);
    addMenuToggle(panel);
}

void LayerStart::removeViewButton(Node*) {
    // The tag given in addViewButton finds the panel; when none was added, nothing happens. The
    // switches go with it, as they are its descendants.
    if (Node* panel = getChildByTag(kTagOptionPanel)) removeChild(panel);
}

void LayerStart::addMenuToggle(Sprite* panel) {
    AudioManager* audio = AudioManager::getInstance();
    struct SwitchRow {
        const char* off;
        const char* on;
        bool isOn;
        void (LayerStart::*callback)(Ref*);
        Vec2 position;
    };
    // The music switch wears the btn_sound pictures and the sound switch the btn_music ones.
    const SwitchRow rows[] = {
        {"images/game/btn_sound.png", "images/game/btn_sound_s.png", audio->getbIsOpenMusic(),
         &LayerStart::menuMusicToggleCallback, Vec2(120, 47)},
        {"images/game/btn_music.png", "images/game/btn_music_s.png", audio->getbIsOpenSound(),
         &LayerStart::menuSoundToggleCallback, Vec2(230, 47)},
    };
    for (const SwitchRow& row : rows) {
        // The lambda takes a copy of the member pointer, not a reference to the row: `rows` ends
        // with this function, while the switch can be tapped long after.
        auto callback = row.callback;
        MenuItemToggle* toggle =
            makeSwitch(row.off, row.on, row.isOn,
                       [this, callback](Ref* sender) { (this->*callback)(sender); });
        // A switch whose pictures are missing is left out without affecting the other one.
        if (!toggle) continue;
        Menu* menu = Menu::create(toggle);
        // The position is relative to the panel, since the menu becomes its child.
        menu->setPosition(row.position);
        panel->addChild(menu, 0);
    }
}

namespace {

// The click comes first: with sound off it is dropped, so turning sound on makes no click.
bool applySwitch(Ref* sender) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
    // The index is taken as the state after the tap. A sender that is null or not a toggle counts
    // as off.
    const int index = toggle ? toggle->getSelectedIndex() : 0;
    DLog::d("index", index);
    return index != 0;
}

// A listener sees a non-null pointer for on and null for off. The cast only removes const to fit
// the dispatcher's parameter.
void sendOption(const char* eventName, bool on) {
    Director::getInstance().getEventDispatcher()->dispatchCustomEvent(
        eventName, on ? const_cast<int*>(&kOptionOn) : nullptr);
}

}  // namespace

void LayerStart::menuMusicToggleCallback(Ref* sender) {
    const bool on = applySwitch(sender);
    // Stored before the event goes out, so a listener that asks AudioManager already gets the new
    // value.
    AudioManager::getInstance()->setbIsOpenMusic(on);
    sendOption("event_option_music", on);
}

void LayerStart::menuSoundToggleCallback(Ref* sender) {
    const bool on = applySwitch(sender);
    // applySwitch has already asked for the click under the old setting, so turning sound off is
    // still confirmed by one.
    AudioManager::getInstance()->setbIsOpenSound(on);
    sendOption("event_option_sound", on);
}
