// The game layer's heads-up display: the scoreboard, the aim or best score, the level number, the
// pause button and the time bar.
#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/store/KeyValueStore.h"
#include "frame/ImageButton.h"
#include "gameplay/CandyManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LayerGame.h"
#include "gameplay/LayerGameParts.h"

using namespace gamerules;
using namespace layergame;

namespace {

constexpr const char* kDigits250 = "images/game/image_num_250x35.png";

}  // namespace

void LayerGame::initBackGround() {
    // A depth of -3 keeps the picture behind children added at the default depth of 0.
    addSprite(this, "images/game/bg.jpg", {W / 2, H / 2}, -3);
}

void LayerGame::initUI() {
    initHud(true);
}

void LayerGame::initUINoEnd() {
    initHud(false);
}

// Reads iPassIndex and iPassAimScore for a level, so both must be set before this runs. Depths
// stack the parts: edge frame at 1000, score frames and captions at 1001, digits at 1002, buttons
// at 1100. A label that cannot be made stays null, and the methods that update it later check for
// that.
void LayerGame::initHud(bool level) {
    addSprite(this, "images/game/frame_up.png", {W / 2, H + 15}, 1000, {0.5f, 1.0f});
    const engine::Vec2 scoreAt{255, H - 90}, captionAt{90, H - 90};
    const engine::Vec2 rightAt{W - 205, H - 80}, rightCaptionAt{W - 95, H - 80};
    addSprite(this, "images/game/img_pass_frame.png", scoreAt, 1001);
    addSprite(this, level ? "images/game/img_pass.png" : "images/game/img_score.png", captionAt,
              1001);
    if (level) {
        // The index counts from 0 and the player's number from 1, so index 0 shows as 1.
        labelPassNum = digits(num(iPassIndex + 1), "images/game/image_num_400x52.png", 40, 52);
        if (labelPassNum) {
            labelPassNum->setAnchorPoint({0.5f, 0.5f});
            labelPassNum->setScale(0.6f);
            labelPassNum->setPosition(captionAt + engine::Vec2{0, 10});
            addChild(labelPassNum, 1002);
        }
    }
    labelScore = digits("0", kDigits250, 25, 35);
    if (labelScore) {
        labelScore->setAnchorPoint({0.5f, 0.5f});
        labelScore->setPosition(scoreAt);
        addChild(labelScore, 1002);
    }
    addSprite(this, "images/game/img_aim_frame.png", rightAt, 1001);
    addSprite(this, level ? "images/game/img_aim.png" : "images/game/img_high_score.png",
              rightCaptionAt, 1001);
    // A level shows its target, an endless run the saved best score, or 0 when none has been
    // stored.
    uint32_t right = level ? iPassAimScore
                           : uint32_t(engine::KeyValueStore::getInstance().getIntegerForKey(
                                 SavedKeys::kNoendHighestScore, 0));
    // Only one of labelAimScore and labelHighestScore receives this label; the other is left as it
    // was.
    engine::LabelAtlas* rightLabel = digits(num(right), kDigits250, 25, 35);
    if (rightLabel) {
        rightLabel->setAnchorPoint({0.5f, 0.5f});
        rightLabel->setPosition(rightAt);
        addChild(rightLabel, 1002);
    }
    (level ? labelAimScore : labelHighestScore) = rightLabel;
    initBtnSkill();
    ImageButton* pause =
        ImageButton::create("images/game/btn_pause.png", "images/game/btn_pause_s.png", nullptr);
    if (pause) {
        pause->setPosition({W - 80, 80});
        pause->addTouchEventListener(&LayerGame::onGamePause, this);
        addChild(pause, 1100);
    }
}

// An endless run gets no bar, so progressTimeBar stays null there: the getter then answers 0, and
// the setter and excutePropertyTime do nothing.
void LayerGame::initTimeBar() {
    if (iGameMode != kModeLevel) return;
    addSprite(this, "images/game/img_bg_timebar.png", {W / 2, H - 27}, 1000);
    engine::Sprite* bar = engine::Sprite::create("images/game/img_timebar.png");
    if (!bar) return;
    progressTimeBar = engine::ProgressTimer::create(bar);
    if (!progressTimeBar) return;
    progressTimeBar->setType(engine::ProgressTimer::Type::Bar);
    // Change along x only, with the midpoint at the left edge, makes the bar shrink from right to
    // left at full height; at 50 percent the left half remains.
    progressTimeBar->setBarChangeRate({1, 0});
    progressTimeBar->setMidpoint({0, 0});
    progressTimeBar->setPosition({W / 2, H - 20});
    progressTimeBar->setPercentage(100);
    addChild(progressTimeBar, 1000);
}

// The aim of a level is fixed and not rewritten here; the best score can rise during an endless
// run, so it is refreshed along with the current one.
void LayerGame::changeScore() {
    if (!candyManager) return;
    if (labelScore) labelScore->setString(num(candyManager->getiScoreTotal()));
    if (iGameMode == kModeEndless && labelHighestScore)
        labelHighestScore->setString(num(candyManager->getiScoreHighest()));
}

// The scales are absolute, not relative, so pulses that overlap when points arrive quickly still
// end at the normal size instead of adding up.
void LayerGame::addScoreEffect() {
    if (!labelScore) return;
    labelScore->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)}));
}

// The fallback repeats scoreAt from initHud; move both together.
engine::Vec2 LayerGame::getScoreBoardPosition() const {
    return labelScore ? labelScore->getPosition() : engine::Vec2{255, H - 90};
}

float LayerGame::getTimeBarPercentage() const {
    return progressTimeBar ? progressTimeBar->getPercentage() : 0.0f;
}

void LayerGame::setTimeBarPercentage(float p) {
    if (progressTimeBar) progressTimeBar->setPercentage(p);
}

// Adds the time item's bonus through the rules' own helpers, which work from the present
// percentage and fProgressPerDis.
void LayerGame::excutePropertyTime() {
    if (!progressTimeBar) return;
    progressTimeBar->setPercentage(
        barWithBonus(progressTimeBar->getPercentage(), timeItemBonus(fProgressPerDis)));
}
