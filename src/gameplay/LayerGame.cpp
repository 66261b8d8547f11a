/*
 * Runs one game from set-up to result, driven by iGameState. createScene() refuses an unknown mode
 * or unusable level before building anything; the pieces and the ready-go sign come only after the
 * entering transition. From there update() does each tick's work by state, until an empty bar or a
 * full box calls gameOver(). The result is decided on a later tick, once no score label is flying,
 * then stored for a level and announced through the Flow callbacks. The score lives in the shared
 * candy manager, so each new game resets it there.
 */
#include "gameplay/LayerGame.h"

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/app/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LayerGameParts.h"
#include "gameplay/PropertyManager.h"

using namespace gamerules;
using namespace layergame;

namespace {

constexpr engine::Vec2 kGravity{0, -898};

// One Flow is shared by every game scene rather than owned by one. Any of its callbacks may be
// unset, so each is tested before it is called.
LayerGame::Flow& flow() {
    static LayerGame::Flow* const f = engine::Runtime::get().keep(
        new LayerGame::Flow(), engine::Runtime::remake<LayerGame::Flow>);
    return *f;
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
        // A missing pass still goes through checkLevel(), with zeros in place of its fields, so
        // that one function decides and words every refusal.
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
    // inScene() finds the layer by this tag; without it running() would return null.
    scene->addChild(layer, 2, kTagInScene);
    return scene;
}

LayerGame* LayerGame::create() {
    return engine::create<LayerGame>();
}

LayerGame* LayerGame::inScene(engine::Node* scene) {
    return scene ? dynamic_cast<LayerGame*>(scene->getChildByTag(kTagInScene)) : nullptr;
}

LayerGame* LayerGame::running() {
    return inScene(engine::Director::getInstance().getRunningScene());
}

// The mode must be set before initView(), which picks the level or endless screen by it. A level
// without an InfoPass fails only at the end, after the view is built.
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
    for (const char* file :
         {"images/game/txt_miss.png", "images/game/txt_addTime.png", "images/game/img_readygo.png",
          "images/game/timeEffect.png", "images/game/img_glow.png",
          "images/game/img_preview_tag.png", "images/game/img_key_cursor.png"})
        engine::TextureCache::getInstance().addImage(file);
}

void LayerGame::initView() {
    preloadPieces();
    // resetGame() reads the iPassIndex and infoPass filled in here, so the order matters.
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
        // Seconds become ticks at 60 a second: a 90-second level counts 5400.
        setfTimeTotalCount(float(iTimeLimit) * 60.0f);
        setiPassAimScore(s.aim);
        setfProgressPerDis(barLossPerTick(s.timeSeconds));
    } else {
        setiPassIndex(0);
        setinfoPass(nullptr);
        // Endless play has no clock and no aim, so both take the largest 32-bit value and the bar
        // loses nothing per tick.
        setiTimeLimit(0xFFFFFFFFu);
        setfTimeTotalCount(-1.0f);
        setiPassAimScore(0xFFFFFFFFu);
        setfProgressPerDis(0);
    }
    CandyManager::getInstance()->setiScoreTotal(0);
    setiPassTotalScore(0);
    setbIsTimePause(false);
}

// --- lifecycle -------------------------------------------------------------------------------

void LayerGame::onEnter() {
    BasicLayer::onEnter();
    registerListeners();
}

void LayerGame::onEnterTransitionDidFinish() {
    BasicLayer::onEnterTransitionDidFinish();
    // The managers must know this layer before addCandys() runs. The state changes before the sign
    // is added because callBackReadyGo() starts play only from kStateReadyGo. Until this point the
    // state is kStateSettingUp, in which update() moves no pieces.
    initManager();
    initAllCandy();
    setiGameState(kStateReadyGo);
    addEffectReadyGo();
}

void LayerGame::onExit() {
    removeListeners();
    // The manager is taken only when the entering transition ends, so a layer leaving sooner has
    // none to release.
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
    // The sign turns 45 degrees one way, holds, then swings to 45 degrees the other way. The
    // callback is last, so play starts after 0.5 + 0.3 + 0.3 = 1.1 seconds.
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
    // In any other state the call only removes the sign and must not start play.
    if (iGameState != kStateReadyGo) return;
    setiGameState(kStatePlaying);
}

// --- every tick ------------------------------------------------------------------------------

void LayerGame::update(float dt) {
    // Stands before the switch, so a game that ends in this tick is judged on the next one at the
    // earliest. In kStateOver the switch does nothing, and only this check and the preview go on.
    if (bResultPending) decideResult();
    switch (iGameState) {
        case kStateReadyGo:
            updateManagerCandy(dt);
            break;
        case kStatePlaying:
            updateManagerCandy(dt);
            if (candyManager) candyManager->tickPlay();
            updateScore();
            updateTimeBar();
            updateSkillCount(dt);
            break;
        default:
            break;
    }
    refreshPreview();
}

void LayerGame::updateManagerCandy(float dt) {
    // While bIsTimePause is set, the pieces' update is skipped here and a level's bar stands still
    // in updateTimeBar(), but tickPlay() and the score still run.
    if (!bIsTimePause && candyManager) candyManager->update(dt);
}

void LayerGame::updateTimeBar() {
    if (iGameMode == kModeLevel) {
        if (bIsTimePause || !progressTimeBar) return;
        // The bar itself is the level's clock: it loses a fixed amount per playing tick, whatever
        // dt is. With 0.02 left and a loss of 0.05, p becomes -0.03 and the game ends in this same
        // tick.
        float p = getTimeBarPercentage() - fProgressPerDis;
        setTimeBarPercentage(p);
        if (p <= 0) gameOver();
        return;
    }
    // The heap top is tracked on every playing tick, but a full box ends the run only with more
    // than kEndlessJudgeAbove pieces; exactly that many is not enough.
    candyManager->trackHeapTop();
    if (candyManager->sizeOfVectorCandys() > kEndlessJudgeAbove && candyManager->bIsFullBox())
        gameOver();
}

// --- the end ---------------------------------------------------------------------------------

void LayerGame::gameOver() {
    // A second call must not get through: it would set bResultPending again, and the result would
    // be stored and announced twice.
    if (iGameState == kStateOver) return;
    setiGameState(kStateOver);
    setiPassTotalScore(candyManager ? candyManager->getiScoreTotal() : 0);
    // The result waits for the labels still flying: the score judged is the score shown.
    bResultPending = true;
}

void LayerGame::decideResult() {
    // bResultPending stays set, so the next tick asks again. Once past this line it is cleared,
    // and the total is read afresh because it may have grown since gameOver().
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
        // Against what is stored now: another copy of the game may have won levels meanwhile.
        const uint32_t index = iPassIndex;
        store.changeIntegerForKey(SavedKeys::kLevelNum, 0,
                                  [index](int saved) { return unlockedAfterWin(saved, index); });
        // The old star count is caught inside the change itself, since afterwards the store
        // already holds the new one. With 2 saved and 3 earned the gift is given; with 3 saved it
        // is not.
        int saved = 0;
        const int earned = iStars;
        store.changeIntegerForKey(SavedKeys::levelStar(iPassIndex), 0, [&saved, earned](int v) {
            saved = v;
            return starsToKeep(v, earned);
        });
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
    // Called last, so the receiver finds the stars, the win flag, the gift flag and the stored
    // progress already settled.
    if (flow().onLevelEnd) flow().onLevelEnd(this);
}

void LayerGame::pauseGame() {
    // A repeated pause is ignored; otherwise iStateBeforePause would become kStatePaused and
    // resumeGame() could never return to play.
    if (iGameState != kStatePlaying && iGameState != kStateReadyGo) return;
    // The ready-go sign stops where it stands with the rest of the layer and goes on after.
    iStateBeforePause = iGameState;
    setiGameState(kStatePaused);
    // The layer's tick stops with it, so the preview goes now rather than at the next tick.
    preview_.clear();
    pauseRecursive();
    // The physics world belongs to the scene, not to this layer's nodes, so it is stopped
    // separately, and resumeGame() must restart it too.
    if (phyWorld) phyWorld->setPaused(true);
    if (flow().onPaused) flow().onPaused(this);
}

void LayerGame::resumeGame() {
    if (iGameState != kStatePaused) return;
    resumeRecursive();
    if (phyWorld) phyWorld->setPaused(false);
    // Goes back to ready-go or playing, whichever the pause interrupted, so a pause during the
    // sign does not skip it.
    setiGameState(iStateBeforePause);
}

void LayerGame::onGamePause(engine::Node*, engine::Touch*, engine::Event*) {
    DLog::d("game pause !");
    AudioManager::getInstance()->playSound(kSoundClick, false);
    pauseGame();
}
