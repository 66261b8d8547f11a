// Menus: which touches an item takes, its looks, toggles, and pictures loaded from real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "support/SceneTest.h"
#include "support/TestEnv.h"
#include "support/TestImage.h"

using namespace engine;

namespace {

// Drives real menus with queued touches and checks which item is called back, which look it shows
// and which touches reach what lies beneath. A test builds items, puts them in a menu under the
// running scene, then sends touches through helpers that queue one event and tick the director, so
// the effect can be checked on the next line. Callbacks append to `calls` and the listener beneath
// counts into `below`. Both pile up through a test, so a loop over cases clears what it compares
// before each press.
class MenuTest : public scenetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        texture = scenetest::makeTexture(100, 60, Color4B{255, 255, 255, 255});
        pressedTexture = scenetest::makeTexture(100, 60, Color4B{128, 128, 128, 255});
    }
    // Listeners go before the base fixture is torn down: the one made by `listenBelow` captures
    // `this`, which dies with the test.
    void TearDown() override {
        director().getEventDispatcher()->removeAllEventListeners();
        DirectorTest::TearDown();
    }

    // A 100 x 60 item centred at `at` in its menu's coordinates, with its three looks.
    MenuItemSprite* item(Vec2 at, const std::string& name) {
        // The normal and disabled looks share one texture, so tests tell the looks apart by which
        // sprite is visible, not by its picture.
        auto* it = MenuItemSprite::create(Sprite::createWithTexture(texture.get()),
                                          Sprite::createWithTexture(pressedTexture.get()),
                                          Sprite::createWithTexture(texture.get()),
                                          [this, name](Ref* sender) {
                                              calls.push_back(name);
                                              lastSender = sender;
                                          });
        it->setPosition(at);
        return it;
    }
    // A listener under everything: hears what the menu does not swallow.
    void listenBelow() {
        Node* n = Node::create();
        // The order of -10 puts the node beneath menus added at the default order, so by scene
        // graph priority its listener is asked after theirs.
        scene->addChild(n, -10);
        auto* l = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so `below` counts presses only, never the
        // moves or the release that follow.
        l->onTouchBegan = [this](Touch*, Event*) {
            ++below;
            return false;
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    // Press, move and release all use touch number 1, so a call to each in turn makes up one
    // continuous touch.
    void press(Vec2 p) {
        director().queueTouchBegan(1, p);
        tick();
    }
    void moveTo(Vec2 p) {
        director().queueTouchMoved(1, p);
        tick();
    }
    void release(Vec2 p) {
        director().queueTouchEnded(1, p);
        tick();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }

    Scene* scene = nullptr;
    RefPtr<Texture> texture, pressedTexture;
    std::vector<std::string> calls;
    Ref* lastSender = nullptr;
    int below = 0;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(MenuTest, ATapOnAnItemCallsItBackAndIsSwallowed) {
    listenBelow();
    MenuItemSprite* play = item(Vec2(200, 300), "play");
    scene->addChild(Menu::create(play));
    // The item spans 150 to 250 across and 270 to 330 up, so (240, 320) is off centre but inside
    // it.
    press(Vec2(240, 320));
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_FALSE(play->getNormalImage()->isVisible());
    release(Vec2(240, 320));
    EXPECT_EQ(calls, (Calls{"play"}));
    EXPECT_EQ(lastSender, play);
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(play->getNormalImage()->isVisible());
    EXPECT_EQ(below, 0);
    tap(Vec2(400, 300));  // beside the item: not the menu's
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(below, 1);
}

// A menu on a scroller: what lies under it hears its touches too, and a touch that travels as far
// as the click travel from where it began clicks nothing, even if it comes back.
TEST_F(MenuTest, AMenuThatLetsTouchesThroughGivesUpOneThatTravels) {
    // Distance is measured from the press, neither summed nor taken between neighbouring points.
    // The wobble's points lie about 11, 11 and 4 from (240, 320), under the travel of 20, though
    // its first two moves are over 22 apart. The drag goes exactly 20, which already counts as
    // travelling, and its return to the start does not win the click back.
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // from the press to the release, one point a tick
        bool clicked;
    } cases[] = {
        {"a tap", {{240, 320}, {240, 320}}, true},
        {"a wobble short of the travel", {{240, 320}, {250, 325}, {230, 315}, {244, 320}}, true},
        {"a drag that comes back", {{240, 320}, {240, 340}, {240, 320}}, false},
        {"a jump to the release", {{220, 320}, {260, 320}}, false},
    };
    listenBelow();
    MenuItemSprite* play = item(Vec2(200, 300), "play");
    Menu* menu = Menu::create(play);
    menu->setSwallowTouches(false);
    menu->setClickTravel(20);
    scene->addChild(menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        below = 0;
        press(c.path.front());
        // Sends just the points between the first and the last, so a two-point path makes no move
        // at all and the release alone brings the new position.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) moveTo(c.path[i]);
        release(c.path.back());
        EXPECT_EQ(calls.size(), c.clicked ? 1u : 0u);
        EXPECT_EQ(below, 1);
        EXPECT_FALSE(play->isSelected());
    }
}

TEST_F(MenuTest, OnlyATouchThatEndsOnItsItemActivatesIt) {
    MenuItemSprite* play = item(Vec2(200, 300), "play");
    MenuItemSprite* other = item(Vec2(200, 500), "other");
    scene->addChild(Menu::create(play, other));
    // Paths that slide repeat their last point, so the menu sees a move there before the release.
    // The edge case presses one corner of the item, (150, 270), and releases at the opposite one,
    // (250, 330): the bounds belong to the item.
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press, moves..., release
        Calls expected;
    };
    const Case cases[] = {
        {"released outside", {{200, 300}, {500, 900}}, {}},
        {"slid off and back", {{200, 300}, {500, 900}, {210, 310}, {210, 310}}, {"play"}},
        {"slid onto another item", {{200, 300}, {200, 500}, {200, 500}}, {}},
        {"began outside, slid on", {{500, 900}, {200, 300}, {200, 300}}, {}},
        {"edge of the item", {{150, 270}, {250, 330}}, {"play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        press(c.path.front());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            moveTo(c.path[i]);
            // A rough box round `play`, a little wider than the item; it need only sort the points
            // used in the table.
            bool on = c.path[i].x < 260 && c.path[i].y < 340 && c.path[i].y > 260;
            // A touch that began elsewhere is left out, since `on` would be true over `play` for a
            // touch the item never took.
            if (c.path.front() == Vec2(200, 300)) {
                EXPECT_EQ(play->isSelected(), on);
            }
        }
        release(c.path.back());
        EXPECT_EQ(calls, c.expected);
        EXPECT_FALSE(play->isSelected());
        EXPECT_FALSE(other->isSelected());
    }
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusLetTouchesThrough) {
    listenBelow();
    MenuItemSprite* play = item(Vec2(200, 300), "play");
    Menu* menu = Menu::create(play);
    scene->addChild(menu);
    // Four taps follow, each with a single thing switched off: the item disabled, the item hidden,
    // the menu hidden, the menu disabled. Each is put back before the next, so no tap falls
    // through for an earlier reason, and `below` must reach 4.
    play->setEnabled(false);
    EXPECT_TRUE(play->getDisabledImage()->isVisible());
    EXPECT_FALSE(play->getNormalImage()->isVisible());
    tap(Vec2(200, 300));
    play->setEnabled(true);
    EXPECT_TRUE(play->getNormalImage()->isVisible());
    play->setVisible(false);
    tap(Vec2(200, 300));
    play->setVisible(true);
    menu->setVisible(false);
    tap(Vec2(200, 300));
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(below, 4);
    menu->setEnabled(true);
    tap(Vec2(200, 300));
    EXPECT_EQ(calls, (Calls{"play"}));
}

TEST_F(MenuTest, WhereItemsOverlapTheTopOneThatIsEnabledIsHit) {
    // A locked level card: the card is disabled and the lock item lies over it, added after it.
    MenuItemSprite* card = item(Vec2(200, 300), "card");
    MenuItemSprite* lock = item(Vec2(200, 300), "lock");
    Menu* menu = Menu::create(card, lock);
    scene->addChild(menu);
    // Both items are enabled at this point, so the order of adding alone decides, and the later
    // one takes the tap.
    tap(Vec2(200, 300));
    EXPECT_EQ(calls, (Calls{"lock"}));
    lock->setEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_EQ(calls, (Calls{"lock", "card"}));
}

TEST_F(MenuTest, ItemsAreHitInTheMenusOwnCoordinates) {
    // A switch in its own menu at (120, 47) on a panel anchored middle-left at (80, 100).
    Sprite* panel = Sprite::createWithTexture(scenetest::makeTexture(300, 94, Color4B{}));
    panel->setAnchorPoint(Vec2(0, 0.5f));
    panel->setPosition(Vec2(80, 100));
    scene->addChild(panel);
    MenuItemSprite* music = item(Vec2(0, 0), "music");
    // The item sits at its menu's origin, so only the offsets of the menu and the panel bring it
    // under the taps. It covers 150 to 250 across and 70 to 130 up on screen: (245, 125) is
    // inside, (255, 100) is 5 past the right edge.
    Menu* menu = Menu::create(music);
    menu->setPosition(Vec2(120, 47));
    panel->addChild(menu);
    // The switch's centre: 80 + 120 across, 100 - 47 + 47 up.
    tap(Vec2(80 + 120 + 45, 100 + 25));
    EXPECT_EQ(calls, (Calls{"music"}));
    tap(Vec2(80 + 120 + 55, 100));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MenuTest, TogglesMoveOnBeforeCallingBackAndSetSelectedIndexIsSilent) {
    std::vector<unsigned> seen;
    // Declared before the callback is made because the lambda captures it by reference and reads
    // it only when a tap comes, after the assignment.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        item(Vec2(), "off"), item(Vec2(), "on"), item(Vec2(), "loud"));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(Vec2(200, 300));
    toggle->setSelectedIndex(1);  // the saved state, shown without a call
    EXPECT_TRUE(seen.empty());
    scene->addChild(Menu::create(toggle));
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[1].get());
    // Only the item being shown is a child of the toggle; the other two are held in its list.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    for (int i = 0; i < 3; ++i) tap(Vec2(200, 300));
    // From index 1 the taps give 2, then wrap round to 0, then 1. The index is read inside the
    // callback, so an unmoved toggle would have recorded 1 first.
    EXPECT_EQ(seen, (std::vector<unsigned>{2, 0, 1}));
    EXPECT_TRUE(calls.empty());  // the sub-items' own callbacks are not the toggle's
    // There are three sub-items, so 7 is out of range and the index stays where the last tap left
    // it.
    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(MenuItemToggle::createWithCallback(nullptr, std::vector<MenuItem*>{}), nullptr);
}

TEST_F(MenuTest, AnItemMayCloseTheOverlayThatHoldsItsMenu) {
    Layer* overlay = Layer::create();
    scene->addChild(overlay, 20001, 807);
    // The callback detaches the overlay, and with it the menu and the very item being called,
    // while the touch is still being handled. The menu must get through the rest of the release
    // after that.
    auto* close = MenuItemSprite::create(Sprite::createWithTexture(texture.get()), nullptr, nullptr,
                                         [overlay](Ref*) { overlay->removeFromParent(); });
    close->setPosition(Vec2(360, 640));
    overlay->addChild(Menu::create(close));
    tap(Vec2(360, 640));
    EXPECT_EQ(scene->getChildByTag(807), nullptr);
    // The same spot now holds no item. Were the menu still listening, the callback would use an
    // overlay that has already been removed.
    tap(Vec2(360, 640));
}

TEST_F(MenuTest, ImageItemsLoadTheirPicturesFromFiles) {
    std::string dir = testenv::makeTempDir("menu-pictures");
    ASSERT_FALSE(dir.empty());
    auto writePng = [&](const std::string& name, int w, int h) {
        ASSERT_FALSE(
            testimage::writeFilledPng(dir, name, w, h, Color4B{200, 100, 50, 255}).empty());
    };
    writePng("btn.png", 80, 40);
    writePng("btn_s.png", 70, 30);
    // The asset root is shared by the whole process, so it is saved here and put back at the end,
    // where the cache is also emptied of pictures loaded from this directory.
    std::string oldRoot = FileUtils::getInstance().getAssetRoot();
    FileUtils::getInstance().setAssetRoot(dir);

    MenuItemImage* button =
        MenuItemImage::create("btn.png", "btn_s.png", [this](Ref*) { calls.push_back("button"); });
    ASSERT_NE(button, nullptr);
    // The item takes its size from the normal picture, 80 x 40, not from the 70 x 30 pressed one.
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_NE(button->getSelectedImage(), nullptr);
    EXPECT_EQ(button->getDisabledImage(), nullptr);
    button->setEnabled(false);  // no disabled look: the normal one stays
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    button->setEnabled(true);
    button->setPosition(Vec2(100, 100));
    scene->addChild(Menu::create(button));
    tap(Vec2(100, 100));
    EXPECT_EQ(calls, (Calls{"button"}));
    // The normal picture is the one an item cannot do without: lacking it, there is no item, even
    // though the pressed picture exists.
    EXPECT_EQ(MenuItemImage::create("missing.png", "btn_s.png"), nullptr);
    // A missing pressed picture is no failure: the item keeps its normal look when pressed.
    MenuItemImage* half = MenuItemImage::create("btn.png", "missing_s.png");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getSelectedImage(), nullptr);

    FileUtils::getInstance().setAssetRoot(oldRoot);
    TextureCache::getInstance().removeAllTextures();
}
