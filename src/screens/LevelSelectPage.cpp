/*
 * Builds one page of level cards and answers their clicks. Progress and stars are read from the
 * key-value store while the page is built, and nothing here refreshes them afterwards. Cards and
 * locks share one menu and carry their level index as tag, which the click callbacks read back. An
 * open card's click hands that index to GameManager and leads on to the game scene, while a lock's
 * click only sounds and logs.
 */
#include "screens/LevelSelectPage.h"

#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/GlobalFunc.h"
#include "frame/SceneManager.h"
#include "gameplay/GameRules.h"
#include "screens/LayerHowToPlay.h"
#include "screens/LevelLayer.h"
#include "screens/PictureSize.h"

using namespace engine;

namespace {

constexpr const char* kCardOpen = "images/game/card_1.png";
constexpr const char* kCardPressed = "images/game/card_2.png";
constexpr const char* kCardLocked = "images/game/card_3.png";
constexpr const char* kStar = "images/game/img_level_star.png";

struct StarPlace {
    Vec2 offset;
    float rotation;
    // The star is drawn when the level has at least this many stars.
    int minStars;
};
// Added right first, then middle, then left.
constexpr StarPlace kStars[] = {
    {Vec2(47, 0), 14, 3},
    {Vec2(-2, 8), 0, 2},
    {Vec2(-50, 0), -14, 1},
};

}  // namespace

LevelSelectPage* LevelSelectPage::create(const std::string& background, int page) {
    return engine::createWith<LevelSelectPage>(
        [&](LevelSelectPage& p) { return p.initLevelPage(background, page); });
}

// A missing background, card or number is left out and the page still stands; only a failed node
// or menu makes this return false.
bool LevelSelectPage::initLevelPage(const std::string& background, int page) {
    if (!Node::init()) return false;
    const Size win = Director::getInstance().getWinSize();
    if (Sprite* bg = Sprite::create(background)) {
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg, -2);
    }

    const Size card = pictureSize(kCardOpen, Size(176, 176));
    const float gx = card.width / 10, gy = card.height / 20;
    const float left = (win.width - 3 * card.width - 2 * gx) / 2;
    // Top is the lower edge of the first row, as the cards are anchored at their lower left
    // corner. With 176-unit cards on a 720 by 1280 window the gaps are 17.6 and 8.8, left is 78.4
    // and top is 921.6.
    const float top = (win.height + 4 * gy + 5 * card.height) / 2 - card.height;

    KeyValueStore& store = KeyValueStore::getInstance();
    const int unlocked = gamerules::openLevelIndex(store.getIntegerForKey(SavedKeys::kLevelNum, 0));
    std::vector<MenuItem*> items;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Indices run on across pages: row 1, column 2 of page 1 is 3 + 2 + 15 = 20, shown as
            // number 21.
            const int index = r * kColumns + c + kCardsPerPage * page;
            const Vec2 corner(left + c * (card.width + gx), top - r * (card.height + gy));

            MenuItemImage* item = MenuItemImage::create(kCardOpen, kCardPressed, kCardLocked,
                                                        [this](Ref* s) { menuStartCallback(s); });
            if (item) {
                item->setAnchorPoint(Vec2(0, 0));
                item->setPosition(corner);
                item->setTag(index);
                items.push_back(item);
            }

            LabelAtlas* number = LabelAtlas::create(
                GlobalFunc::int2string(index + 1), "images/game/image_num_400x40.png", 40, 40, '0');
            if (number) {
                number->setAnchorPoint(Vec2(0.5f, 0.5f));
                number->setPosition(corner + Vec2(88, 104));
                addChild(number, 0);
            }

            // The level at the unlocked index is itself open: with 16, page 1 opens cards 15 and
            // 16 and locks from 17 on. The disabled card stays in the menu, and a lock item at the
            // same corner takes its clicks.
            if (unlocked < index) {
                if (item) item->setEnabled(false);
                if (number) number->setVisible(false);
                MenuItemImage* lock = MenuItemImage::create(
                    kCardLocked, kCardLocked, kCardLocked, [this](Ref* s) { menuLockCallback(s); });
                if (lock) {
                    lock->setAnchorPoint(Vec2(0, 0));
                    lock->setPosition(corner);
                    lock->setTag(index);
                    items.push_back(lock);
                }
            }

            showLevelStar(
                store.getIntegerForKey(SavedKeys::levelStar(static_cast<unsigned>(index)), 0),
                corner + Vec2(88, 32));
        }
    }
    Menu* menu = Menu::createWithArray(items);
    if (!menu) return false;
    // The cards cover most of the page: a drag that begins on one must still turn it.
    menu->setSwallowTouches(false);
    menu->setClickTravel(LevelLayer::kSwipeDistance);
    menu->setPosition(0, 0);
    // Between the background at -2 and the numbers and stars at 0, so the cards do not cover their
    // own digits.
    addChild(menu, -1);
    return true;
}

void LevelSelectPage::showLevelStar(int stars, Vec2 centre) {
    // Zero, the stored default, draws nothing, and so does a value above three.
    if (stars < 1 || stars > 3) return;
    for (const StarPlace& place : kStars) {
        // Two stars skip the right place and fill the middle and left ones.
        if (stars < place.minStars) continue;
        if (Sprite* star = Sprite::create(kStar)) {
            star->setPosition(centre + place.offset);
            star->setRotation(place.rotation);
            addChild(star, 0);
        }
    }
}

void LevelSelectPage::menuStartCallback(Ref* sender) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    const int index = static_cast<Node*>(sender)->getTag();
    DLog::d("pass button tag", index);
    // Set before either way into the game scene below, so the choice is in place when the scene
    // changes.
    GameManager::getInstance()->setiPassIndex(static_cast<unsigned>(index));
    // A new profile sees how to play before its first level.
    auto play = [] { SceneManager::getInstance()->changeScene(en_GameScene); };
    // When showOnce returns true, play has been handed over and is not called here. It captures
    // nothing, so it does not depend on this page staying alive.
    if (!LayerHowToPlay::showOnce(Director::getInstance().getRunningScene(), play)) play();
}

void LevelSelectPage::menuLockCallback(Ref* sender) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    DLog::d("pass button tag", static_cast<Node*>(sender)->getTag());
}
