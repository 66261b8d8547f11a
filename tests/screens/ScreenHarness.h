// The game's screens run in process, tick by tick, in the shared game world (support/GameWorld.h):
// the real store in a temporary folder, the real data tables and pictures, the screens' own
// factories through the scene manager, a recording audio engine at the sound device's edge and a
// host that counts the requests to leave.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/InfoSound.h"
#include "engine/Director.h"
#include "engine/app/Host.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "frame/SceneManager.h"
#include "gameplay/LayerGame.h"
#include "support/GameWorld.h"

class CountingHost : public engine::Host {
public:
    void showDialogExit() override { ++exitRequests; }
    int exitRequests = 0;
};

class ScreenHarness : public testenv::GameWorld {
protected:
    // The application as the host's initialisation hook makes it, prepared for its first scene.
    void SetUp() override {
        GameWorld::SetUp();
        host_.exitRequests = 0;
        engine::Host::setCurrent(&host_);
        GameApp::initHook()->prepare();
    }
    void TearDown() override {
        clearStage();
        engine::Host::setCurrent(nullptr);
    }

    CountingHost& host() { return host_; }

    // Reads the switches from the store as start-up does.
    static void loadSwitches() { AudioManager::getInstance()->loadAllMusic(); }

    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) director().tick();
    }
    // Ticks until no fade runs (and the scene it brought in has settled). A change asked for
    // takes effect on the next tick, so there is always at least one.
    static void settle() {
        tick();
        for (int i = 0; i < 240 && director().isInTransition(); ++i) tick();
        tick();
    }
    // Opens a scene through the scene manager, as a screen would, and lets its fade end.
    static engine::Scene* open(EnumSceneType type) {
        SceneManager::getInstance()->changeScene(type);
        settle();
        return director().getRunningScene();
    }
    static unsigned runningType() { return SceneManager::runningSceneType(); }

    // Opens the game scene for the mode (and level) through the scene manager and ticks until
    // the game is in play.
    static LayerGame* startGame(uint32_t mode, uint32_t level = 0) {
        GameManager::getInstance()->setiGameMode(mode);
        GameManager::getInstance()->setiPassIndex(level);
        engine::Scene* scene = open(en_GameScene);
        LayerGame* game = gameIn(scene);
        for (int i = 0; game && i < 600 && game->getGameState() != LayerGame::kStatePlaying; ++i)
            tick();
        return game;
    }
    static LayerGame* gameIn(engine::Node* scene) { return LayerGame::inScene(scene); }
    // The overlays and boards open on the running scene, in drawing order.
    static std::vector<unsigned> overlays() {
        return SceneManager::overlayTypesIn(director().getRunningScene());
    }

    // One touch, a tick per step, as a host delivers it.
    static void press(engine::Vec2 p) {
        director().queueTouchBegan(0, p);
        tick();
    }
    static void moveTo(engine::Vec2 p) {
        director().queueTouchMoved(0, p);
        tick();
    }
    static void release(engine::Vec2 p) {
        director().queueTouchEnded(0, p);
        tick();
    }
    static void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }
    static void stroke(const std::vector<engine::Vec2>& points) {
        press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i]);
        release(points.back());
    }
    static void backKey() {
        director().queueKeyBack();
        tick();
    }

    // How many times the effect of a sound id was started since the test began.
    static int effectCount(int soundId) {
        const InfoSound* info = DataManager::getInstance()->getInfoSoundType(soundId);
        if (!info) return -1;
        int n = 0;
        for (const auto& e : audio()->plays())
            if (e.kind == "effect" && e.path == info->S_Path) ++n;
        return n;
    }
    static int musicPlays() {
        int n = 0;
        for (const auto& e : audio()->plays())
            if (e.kind == "music") ++n;
        return n;
    }

    // Every node of type T under root, in tree order.
    template <class T>
    static std::vector<T*> findAll(engine::Node* root) {
        std::vector<T*> out;
        collect(root, out);
        return out;
    }
    template <class T>
    static T* findFirst(engine::Node* root) {
        std::vector<T*> all = findAll<T>(root);
        return all.empty() ? nullptr : all.front();
    }

private:
    template <class T>
    static void collect(engine::Node* n, std::vector<T*>& out) {
        if (!n) return;
        if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        for (const auto& c : n->getChildren()) collect(c.get(), out);
    }

    CountingHost host_;
};
