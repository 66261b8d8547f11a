/*
 * Shows the about picture with a hint over it, and closes when a touch ends. init() registers a
 * swallowing touch listener whose lambdas pass on to the member methods, then builds the content.
 */
#include "screens/LayerAbout.h"

#include "data/Language.h"
#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

bool LayerAbout::init() {
    if (!BasicLayer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    initView();
    return true;
}

void LayerAbout::initView() {
    initBackGround();
    initButton();
}

void LayerAbout::initBackGround() {
    engine::Size win = engine::Director::getInstance().getWinSize();
    // The picture and the hint are each left out if they cannot be created; closing by touch
    // depends on neither.
    if (engine::Sprite* picture = engine::Sprite::create("images/game/bg_about.png")) {
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture, -1);
    }
    if (engine::Label* hint =
            engine::Label::createWithSystemFont(Language::text("about.hint"), "Arial", 40)) {
        hint->setHorizontalAlignment(engine::TextAlign::Center);
        hint->setPosition(win.width / 2, 180);
        addChild(hint, 5);
    }
}

bool LayerAbout::onTouchBegan(engine::Touch*, engine::Event*) {
    // The touch has to be claimed here, or its end would not be reported and the overlay would
    // stay open.
    return true;
}

// Moving does not cancel the touch: lifting the finger after a drag closes the overlay too.
void LayerAbout::onTouchMoved(engine::Touch*, engine::Event*) {}

void LayerAbout::onTouchEnded(engine::Touch*, engine::Event*) {
    removeSelf();
}
