/*
 * Gives the boards over a game their common picture, layout, buttons and input rules. init() hooks
 * up touches and keys, onEnter() has the subclass build its content, and the add helpers place it
 * around the window's centre. The list of click handlers ties the buttons together: addButtons()
 * appends a handler and tags the button with its index, onButton() finds the handler by that tag,
 * and the back key runs the first entry.
 */
#include "screens/GameBoard.h"

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "frame/GlobalFunc.h"
#include "frame/ImageButton.h"
#include "gameplay/LayerGame.h"

using namespace engine;

namespace {

constexpr float kRowTop = 170;      // the upper caption, from the centre
constexpr float kRowStep = 170;     // from one caption to the next
constexpr float kNumberBelow = 70;  // from a caption to its number

Vec2 boardCentre() {
    const Size win = Director::getInstance().getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

}  // namespace

bool GameBoard::init() {
    if (!BasicLayer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    EventDispatcher* dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key == KeyCode::Back) onBackKey(event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameBoard::onBackKey(Event* event) {
    // The game below would hear the same key and try to pause.
    event->stopPropagation();
    // A board without buttons still keeps the key from the game, but does nothing with it.
    if (clicks_.empty()) return;
    RefPtr<GameBoard> keep(this);
    std::function<void()> click = clicks_.front();
    click();
}

void GameBoard::onEnter() {
    BasicLayer::onEnter();
    // A node can enter the stage more than once; the flag keeps a second entry from adding the
    // content and the handlers again.
    if (built_) return;
    built_ = true;
    initView();
}

void GameBoard::addBoard() {
    if (Sprite* board = Sprite::create("images/pause/bg_board.png")) {
        board->setPosition(boardCentre());
        addChild(board, -1);
    }
}

void GameBoard::addTitle(const char* picture) {
    if (Sprite* title = Sprite::create(picture)) {
        title->setPosition(boardCentre() + Vec2(-50, 270));
        addChild(title, 0);
    }
}

void GameBoard::addNumberRow(const char* caption, int value, int row) {
    // Row 0 has its caption 170 above the centre and its number at 100; row 1 has them at 0 and
    // -70.
    const Vec2 at = boardCentre() + Vec2(0, kRowTop - row * kRowStep);
    if (Sprite* s = Sprite::create(caption)) {
        s->setPosition(at);
        addChild(s, 0);
    }
    LabelAtlas* label = LabelAtlas::create(GlobalFunc::int2string(value),
                                           "images/game/image_num2_400x55.png", 40, 55, '0');
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(at - Vec2(0, kNumberBelow));
    addChild(label, 1002);
}

void GameBoard::addButtons(std::initializer_list<Button> buttons) {
    for (const Button& b : buttons) {
        ImageButton* button = ImageButton::create(b.normal, b.pressed, nullptr);
        // A button that could not be created takes no slot, so the tags still match the list
        // positions. The back key then runs the first button that was made.
        if (!button) continue;
        button->setPosition(boardCentre() + b.fromCentre);
        button->setScale(b.scale);
        button->setTag(static_cast<int>(clicks_.size()));
        clicks_.push_back(b.onClick);
        button->addTouchEventListener(&GameBoard::onButton, this);
        addChild(button, 0);
    }
}

void GameBoard::onButton(Node* node, Touch*, Event*) {
    const int tag = node ? node->getTag() : -1;
    if (tag < 0 || tag >= static_cast<int>(clicks_.size())) return;
    AudioManager::getInstance()->playSound(kSoundClick, false);
    // The handler may close this board: keep the board alive until it returns.
    RefPtr<GameBoard> keep(this);
    // Calls a copy, so the function being run does not depend on the list entry.
    std::function<void()> click = clicks_[static_cast<std::size_t>(tag)];
    click();
}

LayerGame* GameBoard::findGame() const {
    // Each ancestor is tried as the game layer itself and then as a node that inScene() can find
    // the game in. That covers a board placed under the game as well as one placed beside it.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* game = dynamic_cast<LayerGame*>(n)) return game;
        if (LayerGame* game = LayerGame::inScene(n)) return game;
    }
    return nullptr;
}
