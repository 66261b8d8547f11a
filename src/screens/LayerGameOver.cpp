/*
 * Shows the result of a level: the score, the stored best, the stars, a possible skill gift and
 * three ways on. init() sets up input and builds the board, numbers and buttons; the stars and the
 * gift follow in onEnterTransitionDidFinish(), when the overlay has a parent through which the
 * game can be found. The best and the stars are looked up under the profile's current level index,
 * so that index must still name the finished level until both are read. Only onGameContinue()
 * moves it on.
 */
#include "screens/LayerGameOver.h"

#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/GlobalFunc.h"
#include "frame/ImageButton.h"
#include "frame/SceneManager.h"

#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"

using namespace engine;

namespace {

struct Picture {
    const char* path;
    Vec2 fromCentre;
};

// One button of the row: its two pictures, its place and the member function that answers its
// click.
struct ButtonRow {
    const char* normal;
    const char* pressed;
    Vec2 fromCentre;
    void (LayerGameOver::*handler)(Node*, Touch*, Event*);
};

// The order serves twice: it is the star count needed to earn the place, and the place's turn in
// the animation. With one star only the left place, order 1, is filled.
struct StarPlace {
    Vec2 offset;
    float rotation;
    int order;
};
// Added right first, then middle, then left; they settle left to right by their order.
constexpr StarPlace kStars[] = {
    {Vec2(170, 0), 14, 3},
    {Vec2(0, 18), 0, 2},
    {Vec2(-170, 0), -14, 1},
};

// Earned and missed stars share this picture; the colour and opacity below are what mark a place
// as missed.
constexpr const char* kStarPicture = "images/game/paopao2.png";
constexpr Color3B kEmptyStarColour{60, 50, 90};
constexpr uint8_t kEmptyStarOpacity = 120;

// The anchor in the middle centres the number on the position however many digits it has. If the
// label cannot be created, the number is simply left out.
void addNumber(Node* parent, int value, Vec2 position) {
    LabelAtlas* label = LabelAtlas::create(GlobalFunc::int2string(value),
                                           "images/game/image_num2_400x55.png", 40, 55, '0');
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    parent->addChild(label, 1002);
}

}  // namespace

LayerGameOver* LayerGameOver::create() {
    return engine::create<LayerGameOver>();
}

bool LayerGameOver::init() {
    if (!BasicLayer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    EventDispatcher* dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    // The back key leads where the first button does: to the start screen. The game below does
    // not hear it.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        event->stopPropagation();
        // onGameMode() removes the overlay while this lambda, which belongs to it, is still
        // running; the reference holds the overlay until the call returns.
        RefPtr<LayerGameOver> keep(this);
        onGameMode(nullptr, nullptr, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    initView();
    return true;
}

void LayerGameOver::initView() {
    initVariables();
    initBackGround();
    initUI();
}

void LayerGameOver::initBackGround() {
    const Size win = Director::getInstance().getWinSize();
    if (Sprite* board = Sprite::create("images/pause/bg_board.png")) {
        board->setPosition(win.width / 2, win.height / 2);
        addChild(board, -1);
    }
}

void LayerGameOver::initUI() {
    const Size win = Director::getInstance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const unsigned index = GameManager::getInstance()->getiPassIndex();
    const int score = static_cast<int>(CandyManager::getInstance()->getiScoreTotal());
    // A level with no stored best reads as 0. The value is not compared with the score here, so a
    // new best must be stored before the overlay is created to appear.
    const int best = KeyValueStore::getInstance().getIntegerForKey(SavedKeys::passScore(index), 0);

    const Picture captions[] = {
        {"images/pause/txt_title_cgcg.png", Vec2(-50, 270)},
        {"images/pause/txt_df.png", Vec2(0, 170)},
    };
    for (const Picture& p : captions) {
        if (Sprite* s = Sprite::create(p.path)) {
            s->setPosition(centre + p.fromCentre);
            addChild(s, 0);
        }
    }
    // The offsets follow GameBoard's rows: captions at 170 and 0, each number 70 lower, at 100 and
    // -70. To keep the boards alike, change both places together.
    addNumber(this, score, centre + Vec2(0, 100));
    if (Sprite* s = Sprite::create("images/pause/txt_zjdf.png")) {
        s->setPosition(centre);
        addChild(s, 0);
    }
    addNumber(this, best, centre + Vec2(0, -70));

    const ButtonRow buttons[] = {
        {"images/pause/btnMenu.png", "images/pause/btnMenu_s.png", Vec2(-200, -250),
         &LayerGameOver::onGameMode},
        {"images/pause/btnRestart.png", "images/pause/btnRestart_s.png", Vec2(0, -250),
         &LayerGameOver::onGameRestart},
        {"images/pause/btnContinue.png", "images/pause/btnContinue_s.png", Vec2(200, -250),
         &LayerGameOver::onGameContinue},
    };
    for (const ButtonRow& row : buttons) {
        if (ImageButton* b = ImageButton::create(row.normal, row.pressed, nullptr)) {
            b->setPosition(centre + row.fromCentre);
            b->addTouchEventListener(row.handler, this);
            addChild(b, 0);
        }
    }
}

void LayerGameOver::onEnterTransitionDidFinish() {
    BasicLayer::onEnterTransitionDidFinish();
    const Size win = Director::getInstance().getWinSize();
    const auto index = GameManager::getInstance()->getiPassIndex();
    const int stars = KeyValueStore::getInstance().getIntegerForKey(SavedKeys::levelStar(index), 0);
    showLevelStar(stars, Vec2(win.width / 2, win.height / 2 + 400));
    showSkillGift();
}

void LayerGameOver::showSkillGift() {
    // The game beside this overlay knows whether its result earned a skill of each kind.
    LayerGame* game = LayerGame::inScene(getParent());
    // The tag lookup stops a second gift from being added if the overlay finishes entering again.
    if (!game || !game->gaveSkillGift() || getChildByTag(kTagGift)) return;
    if (Sprite* gift = Sprite::create("images/pause/img_gift.png")) {
        const Size win = Director::getInstance().getWinSize();
        gift->setPosition(win.width / 2, win.height / 2 - 152);
        addChild(gift, 0, kTagGift);
    }
}

void LayerGameOver::showLevelStar(int stars, Vec2 centre) {
    // A place not earned shows the star's shape dimmed: the player sees what was missed.
    for (const StarPlace& place : kStars) {
        // With 2 stars, the places of order 1 and 2 are skipped and only the right one is dimmed.
        // A count of 0 or one above 3 dims all three places, and the check after this loop then
        // adds no bright star.
        if (stars >= place.order && stars <= 3) continue;
        Sprite* empty = Sprite::create(kStarPicture);
        if (!empty) continue;
        empty->setPosition(centre + place.offset);
        empty->setRotation(place.rotation);
        empty->setColor(kEmptyStarColour);
        empty->setOpacity(kEmptyStarOpacity);
        addChild(empty, 0, kTagEmptyStar);
    }
    if (stars < 1 || stars > 3) return;
    for (const StarPlace& place : kStars) {
        if (stars < place.order) continue;
        Sprite* star = Sprite::create(kStarPicture);
        if (!star) continue;
        star->setPosition(centre + place.offset);
        star->setRotation(place.rotation);
        addChild(star, 0);
        addEffect(star, 0.3f, place.order);
    }
}

void LayerGameOver::addEffect(Sprite* star, float step, int order) {
    star->setScale(1.5f);
    // The delay grows with the order: at a step of 0.3 the left star waits 0.3 seconds, the middle
    // 0.6 and the right 0.9. The two 0.2 second actions run one after the other, so the right star
    // reaches its normal size after 1.3 seconds.
    star->runAction(Sequence::create(
        {DelayTime::create(order * step), FadeTo::create(0.2f, 255), ScaleTo::create(0.2f, 1.0f)}));
}

void LayerGameOver::onGameMode(Node*, Touch*, Event*) {
    DLog::d("game mode !");
    // Removal may drop the last reference to the overlay, so what follows uses no members. Code
    // that needs the object belongs above this line.
    removeSelf();
    SceneManager::getInstance()->changeScene(en_StartScene);
}

void LayerGameOver::onGameRestart(Node*, Touch*, Event*) {
    DLog::d("game restart !");
    removeSelf();
    // The level index is left as it is, so the same level is played again.
    SceneManager::getInstance()->changeScene(en_GameScene);
}

void LayerGameOver::onGameContinue(Node*, Touch*, Event*) {
    DLog::d("game continue !");
    GameManager* profile = GameManager::getInstance();
    // The new index goes into the profile before the scene changes, because the game scene takes
    // its level from there. Finishing the level before kLastPassIndex opens the last level;
    // finishing the last one gives an index beyond it, and the level scene opens instead.
    const unsigned index = profile->getiPassIndex() + 1;
    profile->setiPassIndex(index);
    SceneManager::getInstance()->changeScene(index > kLastPassIndex ? en_LevelScene : en_GameScene);
}

bool LayerGameOver::onTouchBegan(Touch*, Event*) {
    // Claiming the touch lets the listener swallow it, so taps beside the buttons do not reach the
    // game below.
    return true;
}
void LayerGameOver::onTouchMoved(Touch*, Event*) {}
// A touch beside the buttons does not close the overlay; the player leaves by a button or the back
// key.
void LayerGameOver::onTouchEnded(Touch*, Event*) {}
