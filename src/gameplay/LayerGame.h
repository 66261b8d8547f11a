// Gameplay: the game scene — one level or one endless run. It builds the heads-up display and the
// physics box, shows the ready-go sign, drives the candy manager every tick, runs the time bar down
// and decides the end of the game.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "gameplay/GameScene.h"
#include "gameplay/GroupPreview.h"
#include "gameplay/KeyCursor.h"
#include "gameplay/TiltFilter.h"

namespace engine {
class Scene;
class PhysicsWorld;
class LabelAtlas;
class ProgressTimer;
class Node;
class Touch;
class Event;
class EventListener;
struct Acceleration;
enum class KeyCode;
}  // namespace engine

struct InfoPass;
class CandyManager;
class PropertyManager;
class ImageButton;

class LayerGame : public GameScene {
public:
    static constexpr int kTagInScene = 801;
    static constexpr int kTagReadyGo = 1111;
    static constexpr int kTagMagic = 811;

    // What the screens put after play; each is called once, with the layer still on the stage.
    struct Flow {
        std::function<void(LayerGame*)> onPaused;    // state 4 reached
        std::function<void(LayerGame*)> onLevelEnd;  // a level decided: isLevelWon(), getStars()
        std::function<void(LayerGame*)> onRunEnd;    // an endless run over
    };
    static void setFlow(Flow flow);

    // Null (and a log line) when the profile's mode or level cannot be played: no mode chosen, no
    // record for the level index, or a level without time.
    static engine::Scene* createScene();
    static LayerGame* create();
    // The game layer of a scene made by createScene (null for any other scene or none).
    static LayerGame* inScene(engine::Node* scene);
    // The game on screen: null on another screen and while a fade still runs.
    static LayerGame* running();
    bool init() override;
    ~LayerGame() override;

    void setPhyWorld(engine::PhysicsWorld* world) { phyWorld = world; }
    engine::PhysicsWorld* getPhyWorld() const override { return phyWorld; }

    // --- properties ---------------------------------------------------------------------------
    virtual const InfoPass* getinfoPass() const { return infoPass; }
    virtual void setinfoPass(const InfoPass* p) { infoPass = p; }
    virtual engine::Vec2 getposTouch() const { return posTouch; }
    virtual void setposTouch(engine::Vec2 p) { posTouch = p; }
    uint32_t getiGameMode() const override { return iGameMode; }
    virtual void setiGameMode(uint32_t v) { iGameMode = v; }
    virtual uint32_t getiGameState() const { return iGameState; }
    virtual void setiGameState(uint32_t v) { iGameState = v; }
    virtual uint32_t getiTimeLimit() const { return iTimeLimit; }
    virtual void setiTimeLimit(uint32_t v) { iTimeLimit = v; }
    virtual float getfTimeTotalCount() const { return fTimeTotalCount; }
    virtual void setfTimeTotalCount(float v) { fTimeTotalCount = v; }
    virtual float getfProgressPerDis() const { return fProgressPerDis; }
    virtual void setfProgressPerDis(float v) { fProgressPerDis = v; }
    virtual uint32_t getiPassAimScore() const { return iPassAimScore; }
    virtual void setiPassAimScore(uint32_t v) { iPassAimScore = v; }
    virtual uint32_t getiPassTotalScore() const { return iPassTotalScore; }
    virtual void setiPassTotalScore(uint32_t v) { iPassTotalScore = v; }
    uint32_t getiPassIndex() const override { return iPassIndex; }
    virtual void setiPassIndex(uint32_t v) { iPassIndex = v; }
    virtual bool getbIsTimePause() const { return bIsTimePause; }
    virtual void setbIsTimePause(bool v) { bIsTimePause = v; }

    uint32_t getGameState() const override { return iGameState; }
    // The level record's, kept in range.
    int getCandyTypeCount() const override { return iCandyTypes; }

    // --- what the managers call ---------------------------------------------------------------
    void changeScore() override;
    void addScoreEffect() override;
    engine::Vec2 getScoreBoardPosition() const override;
    engine::Vec2 getSkillStickPosition() const override;
    void excutePropertyTime() override;
    float getTimeBarPercentage() const;
    void setTimeBarPercentage(float p);

    // --- play ---------------------------------------------------------------------------------
    void gameOver();
    // Pauses from the playing state and during the ready-go sign, at once. Freezes the bar, the
    // spawning, every action and timer of the layer and the physics.
    void pauseGame();
    // Back to the state paused from (play, or the ready-go sign), from the paused state only.
    void resumeGame();
    void onGamePause(engine::Node* button, engine::Touch* touch, engine::Event* event);

    // The decided end of a level (valid once isResultDecided()).
    bool isResultDecided() const { return bResultDecided; }
    bool isLevelWon() const { return bLevelWon; }
    int getStars() const { return iStars; }
    // Whether this result gave one bomb, one magic wand and one hammer (a level's first three
    // stars).
    bool gaveSkillGift() const { return bSkillGift; }

    // The skill buttons' handlers; they act only while the game is in play.
    void onSkillBomb(engine::Node* button, engine::Touch* touch, engine::Event* event);
    void onSkillMagic(engine::Node* button, engine::Touch* touch, engine::Event* event);
    void onSkillStick(engine::Node* button, engine::Touch* touch, engine::Event* event);
    void addEffectMagic();

    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The tilt handler; public so the headless runner's samples can be traced through it.
    void onAcceleration(double x, double y);

    // What a tap where the player points would pop (nothing outside play).
    const GroupPreview& getPreview() const { return preview_; }
    const KeyCursor& getKeyCursor() const { return cursor_; }
    // Play from the keyboard: the arrows move the key cursor, Space or Enter taps its piece, 1, 2
    // and 3 tap the skills. Answers whether the key was one of play's (in play only).
    bool onKey(engine::KeyCode key);

protected:
    void preloadPieces();
    void initView();
    void initVariables();
    void resetGame();
    void initBackGround();
    void initUI();
    void initUINoEnd();
    void initHud(bool level);
    void initPhysics();
    void initTimeBar();
    void initBtnSkill();
    bool skillsOpen() const;
    // A tap on a skill with nothing left: a click and a shake of the button.
    void refuseSkill(engine::Node* button);
    void initManager();
    void initAllCandy();
    void addEffectReadyGo();
    void callBackReadyGo();
    void updateManagerCandy(float dt);
    void updateScore() { changeScore(); }
    void updateTimeBar();
    void updateSkillCount(float dt);
    void decideResult();
    void registerListeners();
    void removeListeners();
    // Once a tick: the preview follows the pointer and the pieces.
    void refreshPreview();

    const InfoPass* infoPass = nullptr;
    engine::Vec2 posTouch;
    CandyManager* candyManager = nullptr;
    PropertyManager* propertyManager = nullptr;
    engine::PhysicsWorld* phyWorld = nullptr;
    engine::LabelAtlas* labelScore = nullptr;
    engine::LabelAtlas* labelAimScore = nullptr;
    engine::LabelAtlas* labelHighestScore = nullptr;
    engine::LabelAtlas* labelPassNum = nullptr;
    engine::ProgressTimer* progressTimeBar = nullptr;
    engine::LabelAtlas* labelCountBomb = nullptr;
    engine::LabelAtlas* labelCountMagic = nullptr;
    engine::LabelAtlas* labelCountStick = nullptr;
    // Bomb, magic wand, hammer; drawn grey while their count is 0.
    ImageButton* skillButtons_[3] = {};
    uint32_t iGameMode = 0;
    uint32_t iGameState = kStateSettingUp;
    uint32_t iTimeLimit = 0;
    float fTimeTotalCount = 0;
    float fProgressPerDis = 0;
    uint32_t iPassAimScore = 0;
    uint32_t iPassTotalScore = 0;
    uint32_t iPassIndex = 0;
    bool bIsTimePause = false;

    int iCandyTypes = 5;
    uint32_t iStateBeforePause = kStatePlaying;
    bool bResultPending = false;
    bool bResultDecided = false;
    bool bLevelWon = false;
    int iStars = 0;
    bool bSkillGift = false;
    engine::RefPtr<engine::EventListener> touchRecorder_;
    engine::RefPtr<engine::EventListener> contactListener_;
    engine::RefPtr<engine::EventListener> mouseListener_;
    TiltFilter tilt_;
    PointerRest pointer_;
    GroupPreview preview_;
    KeyCursor cursor_;
    // The keys were used last, not the mouse or a finger: the preview follows the key cursor.
    bool keysLead_ = false;
};
