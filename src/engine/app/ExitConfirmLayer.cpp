/*
 * Builds the quit question as a layer on the current scene and turns touches and keys into a
 * single yes or no. show() makes the layer, and initWithQuestion() lays out the pictures and hooks
 * up the input. Touch, back key and keyboard choice all end in answer(), which takes the layer
 * away and then runs the callback on a yes. held_ follows the finger and picked_ follows the
 * arrows; both point at the layer's own yes_ and no_.
 */
#include "engine/app/ExitConfirmLayer.h"

#include "engine/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

// Where the question goes: the running scene, or the one a fade is bringing in.
Scene* questionScene() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) scene = fade->getInScene();
    return scene;
}

Label* addText(Node* parent, const std::string& text, float size, Vec2 at, Color4B color) {
    Label* label = Label::createWithSystemFont(text, "Arial", size);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

Sprite* addPicture(Node* parent, const std::string& file, Vec2 at) {
    Sprite* sprite = file.empty() ? nullptr : Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, 1);
    return sprite;
}

// A tap area around a centre, padded so a finger finds it.
Rect boxAround(Vec2 at, Size s, float pad) {
    // The pad is the total added per axis, half on each side: a width of 100 with a pad of 60
    // gives 160, 30 more to the left and to the right.
    const float w = s.width + pad, h = s.height + pad;
    return {at.x - w / 2, at.y - h / 2, w, h};
}

constexpr Color4B kInk{90, 48, 80, 255};  // the boards' words
constexpr Color4B kWhite{255, 255, 255, 255};

}  // namespace

bool ExitConfirmLayer::isShown() {
    Scene* scene = questionScene();
    return scene && scene->getChildByTag(kTag);
}

bool ExitConfirmLayer::show(const ExitQuestion& question, std::function<void()> onYes) {
    Scene* scene = questionScene();
    // The tag is how a question already up is found. On this return the new onYes is dropped and
    // the first question keeps its own.
    if (!scene || scene->getChildByTag(kTag)) return false;
    auto* layer = createWith<ExitConfirmLayer>(
        [&](ExitConfirmLayer& l) { return l.initWithQuestion(question, std::move(onYes)); });
    if (!layer) return false;
    scene->addChild(layer, kZOrder, kTag);
    return true;
}

void ExitConfirmLayer::Button::press(bool down) {
    // With only one look there is nothing to swap: hiding the normal picture without a pressed one
    // would make the button vanish under the finger.
    if (!normal || !pressed) return;
    normal->setVisible(!down);
    pressed->setVisible(down);
}

ExitConfirmLayer::Button ExitConfirmLayer::addButton(const std::string& text,
                                                     const std::string& normal,
                                                     const std::string& pressed, Vec2 at) {
    Button b;
    b.normal = addPicture(this, normal, at);
    // The pressed look is loaded only over a normal one, so a button that has pressed also has
    // normal.
    b.pressed = b.normal ? addPicture(this, pressed, at) : nullptr;
    if (b.pressed) b.pressed->setVisible(false);
    // White on the pill, and white on the dimmed screen when the pill is missing.
    Label* label = addText(this, text, 40, at, kWhite);
    if (b.normal)
        b.box = boxAround(at, b.normal->getContentSize(), 0);
    else
        b.box = boxAround(at, label ? label->getContentSize() : Size(120, 60), 60);
    return b;
}

bool ExitConfirmLayer::initWithQuestion(const ExitQuestion& question, std::function<void()> onYes) {
    if (!Layer::init()) return false;
    onYes_ = std::move(onYes);
    const Size win = Director::getInstance().getWinSize();
    const Vec2 middle(win.width / 2, win.height / 2);
    if (auto* dim = ColorLayer::create(Color4B{0, 0, 0, 170}, win.width, win.height))
        addChild(dim, 0);
    // The words are dark only when the board loaded; straight on the dimmed screen dark ink would
    // be hard to read.
    const bool board = addPicture(this, question.board, middle) != nullptr;
    addText(this, question.question, 52, {middle.x, middle.y + 90}, board ? kInk : kWhite);
    // Yes goes 140 left of the middle and no 140 right, matching the Left and Right keys below.
    yes_ = addButton(question.yes, question.yesButton, question.yesPressed,
                     {middle.x - 140, middle.y - 60});
    no_ = addButton(question.no, question.noButton, question.noPressed,
                    {middle.x + 140, middle.y - 60});

    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        // The boxes were built around positions inside this layer, so the touch is brought into
        // the same space before testing.
        const Vec2 p = convertToNodeSpace(t->getLocation());
        // Yes is tested first, so it wins if the boxes overlap, as two text-only buttons wider
        // than 220 would (220 + 60 fills the 280 between centres).
        held_ = yes_.box.containsPoint(p) ? &yes_ : no_.box.containsPoint(p) ? &no_ : nullptr;
        if (held_) held_->press(true);
        // The touch is claimed even off the buttons; together with swallowing, this keeps it from
        // whatever lies under the question.
        return true;
    };
    touch->onTouchEnded = [this](Touch* t, Event*) {
        Button* held = held_;
        // Cleared before answering, because answer() may end this layer's life and no member may
        // be touched after it.
        held_ = nullptr;
        if (!held) return;
        held->press(false);
        // A tap counts only if the finger lifts on the button it began on, so sliding off takes it
        // back.
        if (held->box.containsPoint(convertToNodeSpace(t->getLocation()))) answer(held == &yes_);
    };
    touch->onTouchCancelled = [this](Touch*, Event*) {
        if (held_) held_->press(false);
        held_ = nullptr;
    };
    auto* dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    // Every key stops here, so nothing under the question hears one (a screen's focus would press
    // its buttons). The back key answers no; the arrows pick an answer and Enter or Space gives it.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* e) {
        if (e) e->stopPropagation();
        switch (key) {
            case KeyCode::Back:
                answer(false);
                break;
            case KeyCode::Left:
                pick(&yes_);
                break;
            case KeyCode::Right:
                pick(&no_);
                break;
            case KeyCode::Enter:
            case KeyCode::Space:
                // Nothing is picked until an arrow is pressed, so Enter or Space alone gives no
                // answer.
                if (picked_) answer(picked_ == &yes_);
                break;
            default:
                break;
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ExitConfirmLayer::pick(Button* button) {
    // The old pick is unlit before the new one is lit, so picking the same button twice leaves it
    // lit.
    if (picked_) picked_->press(false);
    picked_ = button;
    picked_->press(true);
}

void ExitConfirmLayer::answer(bool yes) {
    // The scene may hold the last reference, so this one keeps the layer alive until the function
    // returns.
    RefPtr<Node> self(this);
    std::function<void()> onYes = onYes_;
    // The layer goes before the callback runs, so onYes acts on a scene that no longer shows the
    // question.
    removeFromParentAndCleanup(true);
    if (yes && onYes) onYes();
}

}  // namespace engine
