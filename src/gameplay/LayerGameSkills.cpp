// The game layer's skill bar: the bomb, the magic wand and the hammer, their counters and what a
// tap on each does.
#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/GameManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/LiquidRipple.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/scene/NodeGrid.h"
#include "frame/ImageButton.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"
#include "gameplay/LayerGameParts.h"

using namespace layergame;

namespace {

constexpr engine::Color3B kSpentTint{110, 110, 110};

}  // namespace

// Each table row carries pointers to the members it fills, so the two loops can set the labels and
// buttons without naming them. If the grid cannot be made, these members stay unset and the game
// runs without skill buttons; code that uses them must check for null.
void LayerGame::initBtnSkill() {
    addSprite(this, "images/game/frame_down.png", {W / 2 - 150, 10}, 1000, {0.5f, 0});
    // The buttons and counters ripple together: the bar draws them through a grid.
    engine::NodeGrid* bar = engine::NodeGrid::create();
    if (!bar) return;
    struct Skill {
        const char* normal;
        const char* pressed;
        float x;
        void (LayerGame::*handler)(engine::Node*, engine::Touch*, engine::Event*);
        float countX;
        engine::LabelAtlas** label;
        uint32_t count;
        ImageButton** button;
    };
    GameManager* profile = GameManager::getInstance();
    const Skill skills[] = {
        {"images/game/img_bomb.png", "images/game/img_bomb_s.png", W / 2 - 280,
         &LayerGame::onSkillBomb, W / 2 - 260, &labelCountBomb, profile->getiCountBomb(),
         &skillButtons_[0]},
        {"images/game/img_magic.png", "images/game/img_magic_s.png", W / 2 - 150,
         &LayerGame::onSkillMagic, W / 2 - 130, &labelCountMagic, profile->getiCountMagic(),
         &skillButtons_[1]},
        {"images/game/img_stick.png", "images/game/img_stick_s.png", W / 2 - 25,
         &LayerGame::onSkillStick, W / 2 - 5, &labelCountStick, profile->getiCountStick(),
         &skillButtons_[2]},
    };
    for (const Skill& k : skills) {
        if (ImageButton* b = ImageButton::create(k.normal, k.pressed, nullptr)) {
            b->setPosition({k.x, 90});
            b->addTouchEventListener(k.handler, this);
            bar->addChild(b);
            *k.button = b;
        }
    }
    // A second loop, so that the counters join the bar after all the buttons and are drawn over
    // them, since they share one depth.
    for (const Skill& k : skills) {
        engine::LabelAtlas* l = digits(num(k.count), "images/game/image_num_400x55.png", 40, 55);
        if (!l) continue;
        l->setAnchorPoint({0, 0.5f});
        l->setScale(0.7f);
        l->setPosition({k.countX, 50});
        bar->addChild(l);
        *k.label = l;
    }
    // Must follow both loops, as it works on the labels and buttons they have just stored; it
    // greys the skills that start at 0.
    updateSkillCount(0);
    bar->runAction(engine::RepeatForever::create(engine::LiquidRipple::create(5, {10, 10}, 3, 3)));
    // The bar starts 150 below its place, waits 0.8 s and slides up in 0.2 s, so it is in position
    // about a second after it starts running. The ripple is a separate action and goes on
    // throughout.
    bar->setPosition({0, -150});
    addChild(bar, 1100);
    bar->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.2f, {0, 0})}));
}

bool LayerGame::skillsOpen() const {
    // The ready-go sign, a pause and a finished game spend nothing.
    return iGameState == kStatePlaying && candyManager != nullptr;
}

// The moves are relative and sum to zero (12 - 24 + 12), which brings the button back to where it
// began. A button already running an action is left alone, so quick taps click again but do not
// stack shakes.
void LayerGame::refuseSkill(engine::Node* button) {
    AudioManager::getInstance()->playSound(kSoundClick, false);
    if (!button || button->getNumberOfRunningActions() > 0) return;
    button->runAction(engine::Sequence::create({engine::MoveBy::create(0.05f, {12, 0}),
                                                engine::MoveBy::create(0.1f, {-24, 0}),
                                                engine::MoveBy::create(0.05f, {12, 0})}));
}

// Besides open skills, the bomb needs the candy manager to report its reset finished; until then a
// tap is ignored without a sound and costs nothing. The count is tested before it is reduced, so
// it cannot drop below 0.
void LayerGame::onSkillBomb(engine::Node* button, engine::Touch*, engine::Event*) {
    if (!skillsOpen() || !candyManager->getbIsFinishReset()) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountBomb() == 0) {
        refuseSkill(button);
        return;
    }
    profile->subCountBomb();
    candyManager->clearAllCandys();
    AudioManager::getInstance()->playSound(kSoundBombOrHammer, false);
}

// A tap while time already stands still is ignored, so a second wand is not spent on a freeze that
// is still running. skillsOpen must be tested first in all three handlers: it also vouches for
// candyManager not being null.
void LayerGame::onSkillMagic(engine::Node* button, engine::Touch*, engine::Event*) {
    if (!skillsOpen() || bIsTimePause) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountMagic() == 0) {
        refuseSkill(button);
        return;
    }
    profile->subCountMagic();
    addEffectMagic();
    AudioManager::getInstance()->playSound(kSoundMagic, false);
}

void LayerGame::onSkillStick(engine::Node* button, engine::Touch*, engine::Event*) {
    if (!skillsOpen()) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountStick() == 0) {
        refuseSkill(button);
        return;
    }
    profile->subCountStick();
    candyManager->excuteSkillStick();
    AudioManager::getInstance()->playSound(kSoundBombOrHammer, false);
}

// Holds bIsTimePause for 3.5 s whether or not the picture loads: with it, 3.0 s of frost plus a
// 0.5 s fade; without it, a plain delay run by the layer itself.
void LayerGame::addEffectMagic() {
    setbIsTimePause(true);
    engine::Sprite* frost = addSprite(this, "images/game/timeEffect.png", {W / 2, H / 2}, 5001);
    auto* thaw = engine::CallFunc::create([this] { setbIsTimePause(false); });
    if (!frost) {
        runAction(engine::Sequence::create({engine::DelayTime::create(3.5f), thaw}));
        return;
    }
    frost->setTag(kTagMagic);
    frost->setScale(2.5f);
    // The thaw must come before RemoveSelf. It is a step of the sprite's own sequence, and once
    // the sprite is gone nothing would be left to end the time pause.
    frost->runAction(
        engine::Sequence::create({engine::DelayTime::create(3.0f), engine::FadeOut::create(0.5f),
                                  thaw, engine::RemoveSelf::create()}));
}

// Goes from the bar's space to world space and then to the layer's, so the answer follows the bar
// while it slides in: before the slide it lies 150 lower than at rest. The fallback is the
// counter's resting place and must match countX and the height set in initBtnSkill.
engine::Vec2 LayerGame::getSkillStickPosition() const {
    if (!labelCountStick || !labelCountStick->getParent()) return {W / 2 - 5, 50};
    // The counter sits in the sliding bar; the icons fly in the layer's space.
    return convertToNodeSpace(
        labelCountStick->getParent()->convertToWorldSpace(labelCountStick->getPosition()));
}

// The counts, the labels and skillButtons_ share one order: bomb, magic wand, hammer. The time
// argument plays no part, which is why initBtnSkill can pass 0.
void LayerGame::updateSkillCount(float) {
    GameManager* profile = GameManager::getInstance();
    const uint32_t counts[] = {profile->getiCountBomb(), profile->getiCountMagic(),
                               profile->getiCountStick()};
    engine::LabelAtlas* labels[] = {labelCountBomb, labelCountMagic, labelCountStick};
    for (std::size_t i = 0; i < 3; ++i) {
        if (labels[i]) labels[i]->setString(num(counts[i]));
        if (!skillButtons_[i]) continue;
        // White restores the picture's own colours once a count rises above 0. The tint is only a
        // look: a grey button still takes taps, and its handler answers with refuseSkill. Both
        // faces are tinted so that pressing does not flash the full colours.
        const engine::Color3B tint = counts[i] == 0 ? kSpentTint : engine::Color3B{255, 255, 255};
        for (engine::Sprite* s :
             {skillButtons_[i]->getSpriteNormal(), skillButtons_[i]->getSpriteSelected()})
            if (s) s->setColor(tint);
    }
}
