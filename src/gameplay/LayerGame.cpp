#include "gameplay/LayerGame.h"

#include <cstdio>

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/LiquidRipple.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/GlobalFunc.h"
#include "frame/ImageButton.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/PropertyManager.h"
#include "gameplay/TiltFilter.h"

using namespace gamerules;

namespace {

constexpr float W = engine::kDesignWidth;
constexpr float H = engine::kDesignHeight;
constexpr engine::Vec2 kGravity{0, -898};
constexpr engine::Size kBoxInside{W, 976};
constexpr engine::Vec2 kBoxCentre{W / 2, 650};
constexpr int kBoxZ = 10000;
constexpr int kTouchRecorderPriority = 5;
constexpr int kContactPriority = 1;
constexpr const char* kDigits250 = "images/game/image_num_250x35.png";

LayerGame::Flow& flow() {
    static LayerGame::Flow* f = new LayerGame::Flow();
    return *f;
}

engine::LabelAtlas* digits(const std::string& text, const char* strip, int w, int h) {
    return engine::LabelAtlas::create(text, strip, w, h, '0');
}

std::string num(uint32_t n) {
    return GlobalFunc::int2string(int(n));
}

engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 at, int z,
                          engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) return nullptr;
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

}  // namespace

void LayerGame::setFlow(Flow f) {
    flow() = std::move(f);
}

// --- creating --------------------------------------------------------------------------------

engine::Scene* LayerGame::createScene() {
    GameManager* profile = GameManager::getInstance();
    uint32_t mode = profile->getiGameMode();
    if (mode != kModeLevel && mode != kModeEndless) {
        DLog::d("game scene refused: no game mode chosen, mode", int(mode));
        return nullptr;
    }
    if (mode == kModeLevel) {
        uint32_t index = profile->getiPassIndex();
        const InfoPass* pass = DataManager::getInstance()->getInfoConfPassType(int(index));
        LevelSetup s = checkLevel(pass != nullptr, int(index), pass ? pass->P_Time : 0,
                                  pass ? pass->P_ScoreAim : 0, pass ? pass->P_CandyType : 0);
        if (!s.ok) {
            DLog::d("game scene refused: ", s.problem);
            return nullptr;
        }
    }
    engine::Scene* scene = engine::Scene::createWithPhysics();
    if (!scene || !scene->getPhysicsWorld()) return nullptr;
    scene->getPhysicsWorld()->setGravity(kGravity);
    LayerGame* layer = LayerGame::create();
    if (!layer) return nullptr;
    layer->setPhyWorld(scene->getPhysicsWorld());
    scene->addChild(layer, 2, kTagInScene);
    return scene;
}

LayerGame* LayerGame::create() {
    return engine::create<LayerGame>();
}

bool LayerGame::init() {
    if (!BasicLayer::init()) return false;
    scheduleUpdate();
    setiGameMode(GameManager::getInstance()->getiGameMode());
    if (iGameMode != kModeLevel && iGameMode != kModeEndless) return false;
    initView();
    return infoPass != nullptr || iGameMode == kModeEndless;
}

LayerGame::~LayerGame() {
    removeListeners();
}

void LayerGame::preloadPieces() {
    // Every picture play may need, loaded while the scene sets up: the first item that drops in
    // mid-game, the ready-go sign or the first bomb would otherwise decode its picture in a tick.
    for (unsigned type = kCandyFirst; type <= kTypeColorBomb; ++type)
        engine::TextureCache::getInstance().addImage(Candy::imageForType(type));
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("effects/light2.plist", "effects/light2.png");
    frames.addSpriteFramesWithFile("effects/bomb.plist", "effects/bomb.png");
    for (const char* file : {"images/game/txt_miss.png", "images/game/txt_addTime.png",
                             "images/game/img_readygo.png", "images/game/timeEffect.png"})
        engine::TextureCache::getInstance().addImage(file);
}

void LayerGame::initView() {
    preloadPieces();
    initVariables();
    resetGame();
    initBackGround();
    if (iGameMode == kModeLevel)
        initUI();
    else
        initUINoEnd();
    initPhysics();
    initTimeBar();
    AudioManager::getInstance()->playMusic(kMusicGame, true);
}

void LayerGame::initVariables() {
    setiGameState(kStateSettingUp);
    if (iGameMode == kModeLevel) {
        setiPassIndex(GameManager::getInstance()->getiPassIndex());
        setinfoPass(DataManager::getInstance()->getInfoConfPassType(int(iPassIndex)));
    } else {
        setiPassIndex(0);
        setinfoPass(nullptr);
    }
    setiTimeLimit(0);
    setfTimeTotalCount(0);
    setiPassAimScore(0);
    CandyManager::getInstance()->setiScoreTotal(0);
    setiPassTotalScore(0);
    setbIsTimePause(false);
}

void LayerGame::resetGame() {
    setiGameState(kStateSettingUp);
    if (iGameMode == kModeLevel && infoPass) {
        LevelSetup s = checkLevel(true, int(iPassIndex), infoPass->P_Time, infoPass->P_ScoreAim,
                                  infoPass->P_CandyType);
        if (s.candyTypesClamped) DLog::d("level candy types out of 1..5, clamped to", s.candyTypes);
        iCandyTypes = s.candyTypes;
        setiTimeLimit(uint32_t(s.timeSeconds));
        setfTimeTotalCount(float(iTimeLimit) * 60.0f);
        setiPassAimScore(s.aim);
        setfProgressPerDis(barLossPerTick(s.timeSeconds));
    } else {
        setiPassIndex(0);
        setinfoPass(nullptr);
        setiTimeLimit(0xFFFFFFFFu);
        setfTimeTotalCount(-1.0f);
        setiPassAimScore(0xFFFFFFFFu);
        setfProgressPerDis(0);
    }
    CandyManager::getInstance()->setiScoreTotal(0);
    setiPassTotalScore(0);
    setbIsTimePause(false);
}

void LayerGame::initBackGround() {
    addSprite(this, "images/game/bg.jpg", {W / 2, H / 2}, -3);
}

void LayerGame::initUI() {
    initHud(true);
}

void LayerGame::initUINoEnd() {
    initHud(false);
}

void LayerGame::initHud(bool level) {
    addSprite(this, "images/game/frame_up.png", {W / 2, H + 15}, 1000, {0.5f, 1.0f});
    const engine::Vec2 scoreAt{255, H - 90}, captionAt{90, H - 90};
    const engine::Vec2 rightAt{W - 205, H - 80}, rightCaptionAt{W - 95, H - 80};
    addSprite(this, "images/game/img_pass_frame.png", scoreAt, 1001);
    addSprite(this, level ? "images/game/img_pass.png" : "images/game/img_score.png", captionAt,
              1001);
    if (level) {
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
    uint32_t right = level ? iPassAimScore
                           : uint32_t(engine::KeyValueStore::getInstance().getIntegerForKey(
                                 SavedKeys::kNoendHighestScore, 0));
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

void LayerGame::initTimeBar() {
    if (iGameMode != kModeLevel) return;
    addSprite(this, "images/game/img_bg_timebar.png", {W / 2, H - 27}, 1000);
    engine::Sprite* bar = engine::Sprite::create("images/game/img_timebar.png");
    if (!bar) return;
    progressTimeBar = engine::ProgressTimer::create(bar);
    if (!progressTimeBar) return;
    progressTimeBar->setType(engine::ProgressTimer::Type::Bar);
    progressTimeBar->setBarChangeRate({1, 0});
    progressTimeBar->setMidpoint({0, 0});
    progressTimeBar->setPosition({W / 2, H - 20});
    progressTimeBar->setPercentage(100);
    addChild(progressTimeBar, 1000);
}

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
    };
    GameManager* profile = GameManager::getInstance();
    const Skill skills[] = {
        {"images/game/img_bomb.png", "images/game/img_bomb_s.png", W / 2 - 280,
         &LayerGame::onSkillBomb, W / 2 - 260, &labelCountBomb, profile->getiCountBomb()},
        {"images/game/img_magic.png", "images/game/img_magic_s.png", W / 2 - 150,
         &LayerGame::onSkillMagic, W / 2 - 130, &labelCountMagic, profile->getiCountMagic()},
        {"images/game/img_stick.png", "images/game/img_stick_s.png", W / 2 - 25,
         &LayerGame::onSkillStick, W / 2 - 5, &labelCountStick, profile->getiCountStick()},
    };
    for (const Skill& k : skills) {
        if (ImageButton* b = ImageButton::create(k.normal, k.pressed, nullptr)) {
            b->setPosition({k.x, 90});
            b->addTouchEventListener(k.handler, this);
            bar->addChild(b);
        }
    }
    for (const Skill& k : skills) {
        engine::LabelAtlas* l = digits(num(k.count), "images/game/image_num_400x55.png", 40, 55);
        if (!l) continue;
        l->setAnchorPoint({0, 0.5f});
        l->setScale(0.7f);
        l->setPosition({k.countX, 50});
        bar->addChild(l);
        *k.label = l;
    }
    bar->runAction(engine::RepeatForever::create(engine::LiquidRipple::create(5, {10, 10}, 3, 3)));
    bar->setPosition({0, -150});
    addChild(bar, 1100);
    bar->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.2f, {0, 0})}));
}

// --- skills ----------------------------------------------------------------------------------

bool LayerGame::skillsOpen() const {
    // The ready-go sign, a pause and a finished game spend nothing.
    return iGameState == kStatePlaying && candyManager != nullptr;
}

void LayerGame::onSkillBomb(engine::Node*, engine::Touch*, engine::Event*) {
    if (!skillsOpen() || !candyManager->getbIsFinishReset()) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountBomb() == 0) {
        AudioManager::getInstance()->playSound(kSoundClick, false);
        return;
    }
    profile->subCountBomb();
    candyManager->clearAllCandys();
    AudioManager::getInstance()->playSound(kSoundBombOrHammer, false);
}

void LayerGame::onSkillMagic(engine::Node*, engine::Touch*, engine::Event*) {
    if (!skillsOpen() || bIsTimePause) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountMagic() == 0) {
        AudioManager::getInstance()->playSound(kSoundClick, false);
        return;
    }
    profile->subCountMagic();
    addEffectMagic();
    AudioManager::getInstance()->playSound(kSoundMagic, false);
}

void LayerGame::onSkillStick(engine::Node*, engine::Touch*, engine::Event*) {
    if (!skillsOpen()) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->getCountStick() == 0) {
        AudioManager::getInstance()->playSound(kSoundClick, false);
        return;
    }
    profile->subCountStick();
    candyManager->excuteSkillStick();
    AudioManager::getInstance()->playSound(kSoundBombOrHammer, false);
}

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
    frost->runAction(
        engine::Sequence::create({engine::DelayTime::create(3.0f), engine::FadeOut::create(0.5f),
                                  thaw, engine::RemoveSelf::create()}));
}

// --- the physics box -------------------------------------------------------------------------

void LayerGame::initPhysics() {
    engine::Node* walls = engine::Node::create();
    walls->setPhysicsBody(
        engine::PhysicsBody::createEdgeBox(kBoxInside, engine::PHYSICSBODY_MATERIAL_DEFAULT, 1));
    walls->setPosition(kBoxCentre);
    addChild(walls, kBoxZ);
}

void LayerGame::registerListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (!touchRecorder_) {
        auto* rec = engine::EventListenerTouchAllAtOnce::create();
        rec->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* t : touches) setposTouch(convertToNodeSpace(t->getLocation()));
        };
        touchRecorder_ = rec;
        dispatcher.addEventListenerWithFixedPriority(rec, kTouchRecorderPriority);
    }
    if (!contactListener_) {
        auto* contact = engine::EventListenerPhysicsContact::create();
        contact->onContactBegin = [](engine::PhysicsContact&) { return true; };
        contact->onContactPreSolve = [](engine::PhysicsContact&) { return true; };
        contact->onContactPostSolve = [](engine::PhysicsContact&) {};
        contact->onContactSeparate = [](engine::PhysicsContact&) {};
        contactListener_ = contact;
        dispatcher.addEventListenerWithFixedPriority(contact, kContactPriority);
    }
    auto* tilt = engine::EventListenerAcceleration::create(
        [this](const engine::Acceleration& a, engine::Event*) { onAcceleration(a.x, a.y); });
    dispatcher.addEventListenerWithSceneGraphPriority(tilt, this);
}

void LayerGame::removeListeners() {
    auto& dispatcher = *engine::Director::getInstance().getEventDispatcher();
    if (touchRecorder_) dispatcher.removeEventListener(touchRecorder_.get());
    if (contactListener_) dispatcher.removeEventListener(contactListener_.get());
    touchRecorder_.reset();
    contactListener_.reset();
}

void LayerGame::onAcceleration(double x, double y) {
    engine::Vec2 g = TiltFilter::gravityForSample(x, y);
    if (phyWorld) phyWorld->setGravity(g);
}

// --- lifecycle -------------------------------------------------------------------------------

void LayerGame::onEnter() {
    BasicLayer::onEnter();
    registerListeners();
}

void LayerGame::onEnterTransitionDidFinish() {
    BasicLayer::onEnterTransitionDidFinish();
    initManager();
    initAllCandy();
    setiGameState(kStateReadyGo);
    addEffectReadyGo();
}

void LayerGame::onExit() {
    removeListeners();
    if (candyManager) candyManager->releaseLayer(this);
    BasicLayer::onExit();
}

void LayerGame::initManager() {
    candyManager = CandyManager::getInstance();
    propertyManager = PropertyManager::getInstance();
    candyManager->setLayer(this);
    propertyManager->setLayer(this);
}

void LayerGame::initAllCandy() {
    candyManager->addCandys();
}

void LayerGame::addEffectReadyGo() {
    DLog::d("添加一个ready go");
    engine::Sprite* sign =
        addSprite(this, "images/game/img_readygo.png", {W, 450}, 10, {0.5f, 0.0f});
    AudioManager::getInstance()->playSound(kSoundReadyGo, false);
    auto* steps = engine::Sequence::create(
        {engine::RotateBy::create(0.5f, -45), engine::DelayTime::create(0.3f),
         engine::RotateBy::create(0.3f, 90),
         engine::CallFunc::create([this] { callBackReadyGo(); })});
    if (sign) {
        sign->setTag(kTagReadyGo);
        sign->runAction(steps);
    } else {
        runAction(steps);  // without its picture the sign still takes its time
    }
}

void LayerGame::callBackReadyGo() {
    removeChildByTag(kTagReadyGo, true);
    if (iGameState != kStateReadyGo) return;
    setiGameState(kStatePlaying);
    if (bPauseRequested) {
        bPauseRequested = false;
        pauseGame();
    }
}

// --- every tick ------------------------------------------------------------------------------

void LayerGame::update(float dt) {
    if (bResultPending) decideResult();
    switch (iGameState) {
        case kStateReadyGo:
            updateManagerCandy(dt);
            break;
        case kStatePlaying:
            updateManagerCandy(dt);
            updateScore();
            updateTimeBar();
            updateSkillCount(dt);
            break;
        default:
            break;
    }
}

void LayerGame::updateManagerCandy(float dt) {
    if (!bIsTimePause && candyManager) candyManager->update(dt);
}

void LayerGame::changeScore() {
    if (!candyManager) return;
    if (labelScore) labelScore->setString(num(candyManager->getiScoreTotal()));
    if (iGameMode == kModeEndless && labelHighestScore)
        labelHighestScore->setString(num(candyManager->getiScoreHighest()));
}

void LayerGame::addScoreEffect() {
    if (!labelScore) return;
    labelScore->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)}));
}

engine::Vec2 LayerGame::getScoreBoardPosition() const {
    return labelScore ? labelScore->getPosition() : engine::Vec2{255, H - 90};
}

engine::Vec2 LayerGame::getSkillStickPosition() const {
    if (!labelCountStick || !labelCountStick->getParent()) return {W / 2 - 5, 50};
    // The counter sits in the sliding bar; the icons fly in the layer's space.
    return convertToNodeSpace(
        labelCountStick->getParent()->convertToWorldSpace(labelCountStick->getPosition()));
}

float LayerGame::getTimeBarPercentage() const {
    return progressTimeBar ? progressTimeBar->getPercentage() : 0.0f;
}

void LayerGame::setTimeBarPercentage(float p) {
    if (progressTimeBar) progressTimeBar->setPercentage(p);
}

void LayerGame::updateTimeBar() {
    if (iGameMode == kModeLevel) {
        if (bIsTimePause || !progressTimeBar) return;
        float p = progressTimeBar->getPercentage() - fProgressPerDis;
        progressTimeBar->setPercentage(p);
        if (p <= 0) gameOver();
        return;
    }
    candyManager->trackHeapTop();
    if (candyManager->sizeOfVectorCandys() > kEndlessJudgeAbove && candyManager->bIsFullBox())
        gameOver();
}

void LayerGame::updateSkillCount(float) {
    GameManager* profile = GameManager::getInstance();
    if (labelCountBomb) labelCountBomb->setString(num(profile->getiCountBomb()));
    if (labelCountMagic) labelCountMagic->setString(num(profile->getiCountMagic()));
    if (labelCountStick) labelCountStick->setString(num(profile->getiCountStick()));
}

void LayerGame::excutePropertyTime() {
    if (!progressTimeBar) return;
    progressTimeBar->setPercentage(
        barWithBonus(progressTimeBar->getPercentage(), timeItemBonus(fProgressPerDis)));
}

// --- the end ---------------------------------------------------------------------------------

void LayerGame::gameOver() {
    if (iGameState == kStateOver) return;
    setiGameState(kStateOver);
    setiPassTotalScore(candyManager ? candyManager->getiScoreTotal() : 0);
    // The result waits for the labels still flying: the score judged is the score shown.
    bResultPending = true;
}

void LayerGame::decideResult() {
    if (candyManager && candyManager->getLabelsInFlight() > 0) return;
    bResultPending = false;
    bResultDecided = true;
    setiPassTotalScore(candyManager ? candyManager->getiScoreTotal() : 0);
    changeScore();
    if (iGameMode == kModeEndless) {
        DLog::d("endless run over, score", int(iPassTotalScore));
        if (flow().onRunEnd) flow().onRunEnd(this);
        return;
    }
    iStars = starsFor(iPassTotalScore, iPassAimScore);
    bLevelWon = iStars > 0;
    auto& store = engine::KeyValueStore::getInstance();
    if (!bLevelWon) {
        AudioManager::getInstance()->playSound(GlobalFunc::getRand(kSoundLostA, kSoundLostB),
                                               false);
    } else {
        int levelNum = store.getIntegerForKey(SavedKeys::kLevelNum, 0);
        int unlocked = unlockedAfterWin(levelNum, iPassIndex);
        if (unlocked != levelNum) store.setIntegerForKey(SavedKeys::kLevelNum, unlocked);
        std::string starKey = SavedKeys::levelStar(iPassIndex);
        int saved = store.getIntegerForKey(starKey, 0);
        store.setIntegerForKey(starKey, starsToKeep(saved, iStars));
        // Three stars for the first time: one of each skill. Stars never go down, so once a level.
        if (iStars == 3 && saved < 3) {
            GameManager* profile = GameManager::getInstance();
            profile->addCountBomb(1);
            profile->addCountMagic(1);
            profile->addCountStick(1);
            bSkillGift = true;
            // The counters stop refreshing with play; show the gift under the result at once.
            updateSkillCount(0);
        }
        AudioManager::getInstance()->playSound(kSoundWon, false);
    }
    DLog::d("level over, stars", iStars);
    if (flow().onLevelEnd) flow().onLevelEnd(this);
}

void LayerGame::pauseGame() {
    if (iGameState == kStateReadyGo) {
        bPauseRequested = true;
        return;
    }
    if (iGameState != kStatePlaying) return;
    setiGameState(kStatePaused);
    pauseRecursive();
    if (phyWorld) phyWorld->setPaused(true);
    if (flow().onPaused) flow().onPaused(this);
}

void LayerGame::resumeGame() {
    if (iGameState != kStatePaused) return;
    resumeRecursive();
    if (phyWorld) phyWorld->setPaused(false);
    setiGameState(kStatePlaying);
}

void LayerGame::onGamePause(engine::Node*, engine::Touch*, engine::Event*) {
    DLog::d("game pause !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    pauseGame();
}
