/*
 * Turns a group of pieces into a drawn hint and keeps its count and points for readers.
 * PointerRest reduces mouse and finger events to one optional position, while show() redraws
 * everything from the group it is given. Lights and tag are created on first need, then moved or
 * hidden for reuse.
 */
#include "gameplay/GroupPreview.h"

#include <algorithm>

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "frame/GlobalFunc.h"
#include "gameplay/Candy.h"
#include "gameplay/GameRules.h"

namespace {

constexpr const char* kGlowPicture = "images/game/img_glow.png";
constexpr const char* kTagPicture = "images/game/img_preview_tag.png";
// The scoreboard's digits, so the points read as score to come.
constexpr const char* kDigits = "images/game/image_num_250x35.png";
constexpr int kDigitW = 25, kDigitH = 35;
// Room left and right of the digits on the tag; the tag widens for longer numbers.
constexpr float kTagMargin = 20;
// A slow breath: big enough to catch the eye, small enough not to look like a pop.
constexpr float kPulseSeconds = 0.45f;
constexpr float kPulseHigh = 1.08f, kPulseLow = 0.94f;

}  // namespace

// touchDown() overwrites held_, so once a second finger is down, moves and lifts of the first
// carry another id and change nothing.
void PointerRest::touchMoved(int id, engine::Vec2 at) {
    if (held_ && held_->first == id) held_->second = at;
}

void PointerRest::touchUp(int id) {
    if (held_ && held_->first == id) held_.reset();
}

std::optional<engine::Vec2> PointerRest::at() const {
    if (held_) return held_->second;
    return hover_;
}

// Grows the pool up to index i. If the picture fails to load it returns null, and show() still
// counts that piece's points.
engine::Sprite* GroupPreview::glow(engine::Node* layer, std::size_t i) {
    while (glows_.size() <= i) {
        engine::Sprite* s = engine::Sprite::create(kGlowPicture);
        if (!s) return nullptr;
        s->setBlendMode(engine::BlendMode::Additive);
        layer->addChild(s, kGlowZ);
        s->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kPulseSeconds, kPulseHigh),
                                      engine::ScaleTo::create(kPulseSeconds, kPulseLow)})));
        glows_.emplace_back(s);
    }
    return glows_[i].get();
}

void GroupPreview::show(engine::Node* layer, const std::vector<Candy*>& group, engine::Vec2 near) {
    count_ = int(group.size());
    points_ = 0;
    for (std::size_t i = 0; i < group.size(); ++i) {
        points_ += group[i]->getiScore();
        if (engine::Sprite* g = glow(layer, i)) {
            g->setPosition(group[i]->getPosition());
            g->setVisible(true);
        }
    }
    // A group shrinking from five pieces to three hides lights 3 and 4 here.
    for (std::size_t i = group.size(); i < glows_.size(); ++i) glows_[i]->setVisible(false);

    if (group.empty()) {
        if (tag_) tag_->setVisible(false);
        return;
    }
    if (!tag_ && !makeTag(layer)) return;
    label_->setString(GlobalFunc::int2string(int(points_)));
    const engine::Size tagSize = tag_->getContentSize();
    const float width = label_->getContentSize().width + 2 * kTagMargin;
    // The tag never gets narrower than its picture, and the label, its child, takes the inverse
    // scale so the digits keep their shape. A needed width of 165 on a tag 110 wide gives 1.5 and
    // 1/1.5.
    tag_->setScaleX(std::max(1.0f, width / tagSize.width));
    label_->setScaleX(1.0f / tag_->getScaleX());
    tag_->setPosition(gamerules::insideScreen({near.x, near.y + kLabelAbove},
                                              tagSize.width * tag_->getScaleX(), tagSize.height));
    tag_->setVisible(true);
}

// Both nodes must exist before either is stored, so after a failure the next non-empty show()
// tries again. label_ is a plain pointer, kept valid by tag_ owning its parent.
bool GroupPreview::makeTag(engine::Node* layer) {
    engine::Sprite* tag = engine::Sprite::create(kTagPicture);
    engine::LabelAtlas* label = engine::LabelAtlas::create("0", kDigits, kDigitW, kDigitH, '0');
    if (!tag || !label) return false;
    const engine::Size size = tag->getContentSize();
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({size.width / 2, size.height / 2 + 1});
    tag->addChild(label);
    layer->addChild(tag, kTagZ);
    tag_ = tag;
    label_ = label;
    return true;
}

int GroupPreview::glowsShown() const {
    int n = 0;
    for (const auto& g : glows_) n += g->isVisible();
    return n;
}
