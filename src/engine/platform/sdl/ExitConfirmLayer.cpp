/*
 * Lays a yes-or-no question over the running scene and calls onYes if the player agrees. show
 * picks the scene and attaches the layer; initWithAnswer builds the dimmer, the labels with their
 * tap boxes, and the touch and key listeners. Both listeners end in answer, which takes the layer
 * down before the callback runs.
 */
#include "engine/platform/sdl/ExitConfirmLayer.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

engine::Label* addText(engine::Node* parent, const char* text, float size, engine::Vec2 at) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// The tap area of a label, padded so a finger finds it.
engine::Rect tapBox(engine::Label* label, engine::Vec2 at) {
    // Without a label the button keeps a box: 120 by 60, padded to 180 by 100 and centred on the
    // point. The two buttons sit 280 apart, so their boxes stay clear of each other while both
    // labels are narrower than 220.
    engine::Size s = label ? label->getContentSize() : engine::Size(120, 60);
    float w = s.width + 60, h = s.height + 40;
    return {at.x - w / 2, at.y - h / 2, w, h};
}

}  // namespace

bool ExitConfirmLayer::show(std::function<void()> onYes) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // While a fade runs, the question goes on the incoming scene, not on the transition that wraps
    // it.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return false;
    auto* layer = engine::createWith<ExitConfirmLayer>(
        [&](ExitConfirmLayer& l) { return l.initWithAnswer(std::move(onYes)); });
    if (!layer) return false;
    scene->addChild(layer, kZOrder);
    return true;
}

bool ExitConfirmLayer::initWithAnswer(std::function<void()> onYes) {
    if (!Layer::init()) return false;
    onYes_ = std::move(onYes);
    engine::Size win = engine::Director::getInstance().getWinSize();
    if (auto* dim =
            engine::ColorLayer::create(engine::Color4B{0, 0, 0, 170}, win.width, win.height))
        addChild(dim, 0);
    addText(this, "退出游戏？", 56, {win.width / 2, win.height / 2 + 90});
    engine::Vec2 yesAt(win.width / 2 - 140, win.height / 2 - 60);
    engine::Vec2 noAt(win.width / 2 + 140, win.height / 2 - 60);
    yesBox_ = tapBox(addText(this, "确定", 48, yesAt), yesAt);
    noBox_ = tapBox(addText(this, "取消", 48, noAt), noAt);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // Each touch is claimed wherever it starts and swallowed, which keeps it from the listeners
    // behind. The choice is made where the finger lifts; lifting outside both boxes leaves the
    // question up.
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        engine::Vec2 p = convertToNodeSpace(t->getLocation());
        if (yesBox_.containsPoint(p))
            answer(true);
        else if (noBox_.containsPoint(p))
            answer(false);
    };
    auto* dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    // The back key answers no, before any screen hears it.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) {
        // Other keys pass on to the listeners after this one.
        if (key != engine::KeyCode::Back) return;
        if (e) e->stopPropagation();
        answer(false);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Removal may drop the last reference to the layer while its own listener is still calling, so
// self holds it until the end. The callback runs from a local copy, after the layer has left the
// scene.
void ExitConfirmLayer::answer(bool yes) {
    engine::RefPtr<engine::Node> self(this);
    std::function<void()> onYes = onYes_;
    removeFromParentAndCleanup(true);
    if (yes && onYes) onYes();
}

}  // namespace engine
