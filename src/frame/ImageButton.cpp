/*
 * Stacks two or three sprites as children and switches the button's look by toggling their
 * visibility, so after init a change of look loads nothing. Claiming a touch and firing the click
 * stay with the base class: each override calls the base first and then adjusts the pictures.
 */
#include "frame/ImageButton.h"

#include "engine/scene/Sprite.h"

ImageButton* ImageButton::create(const char* normal, const char* pressed, const char* third) {
    return engine::createWith<ImageButton>(
        [&](ImageButton& b) { return b.initWithFile(normal, pressed, third); });
}

bool ImageButton::initWithFile(const char* normal, const char* pressed, const char* third) {
    if (!normal || !pressed || !GameTouchNode::init()) return false;
    spriteNormal = engine::Sprite::create(normal);
    if (!spriteNormal) return false;
    addChild(spriteNormal);
    spriteNormal->setVisible(true);

    spriteSelected = engine::Sprite::create(pressed);
    if (!spriteSelected) return false;
    addChild(spriteSelected);
    spriteSelected->setVisible(false);

    if (third) {
        // A failed load leaves spriteDisabled null, which setToucheEnable takes as having no third
        // look.
        if (engine::Sprite* s = engine::Sprite::create(third)) {
            spriteDisabled = s;
            addChild(spriteDisabled);
            spriteDisabled->setVisible(false);
        }
    }
    return true;
}

bool ImageButton::onTouchBegin(engine::Touch* touch, engine::Event* event) {
    bool claimed = GameTouchNode::onTouchBegin(touch, event);
    if (claimed) {
        spriteSelected->setVisible(true);
        spriteNormal->setVisible(false);
    }
    return claimed;
}

void ImageButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The click handler may release the button, so this reference keeps the object and its sprite
    // pointers alive for the lines after the base call.
    engine::RefPtr<engine::Node> self(this);
    // The click runs while the pressed look still shows.
    GameTouchNode::onTouchEnded(touch, event);
    spriteSelected->setVisible(false);
    spriteNormal->setVisible(true);
}

void ImageButton::setToucheEnable(bool enable) {
    GameTouchNode::setToucheEnable(enable);
    // With no third image the pictures stay as they are, and only the base's touch switch changes.
    if (!spriteDisabled) return;
    spriteDisabled->setVisible(!enable);
    spriteSelected->setVisible(false);
    spriteNormal->setVisible(enable);
}
