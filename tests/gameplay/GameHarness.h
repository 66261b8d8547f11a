// A game scene run in process, tick by tick, in the shared game world (support/GameWorld.h): the
// real store in a temporary folder, the real data tables and pictures, the real physics, and a
// recording audio engine at the sound device's edge.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/InfoSound.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"
#include "support/GameWorld.h"

class GameHarness : public testenv::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        AudioManager::getInstance()->loadAllMusic();
    }
    void TearDown() override { clearStage(); }

    static CandyManager* manager() { return CandyManager::getInstance(); }

    // Opens a game scene for the mode (and level) and ticks until the game is in play.
    LayerGame* start(uint32_t mode, uint32_t level = 0) {
        GameManager::getInstance()->setiGameMode(mode);
        GameManager::getInstance()->setiPassIndex(level);
        engine::Scene* scene = LayerGame::createScene();
        if (!scene) return nullptr;
        director().runWithScene(scene);
        LayerGame* l = layerOf(scene);
        for (int i = 0; i < 600 && l->getGameState() != LayerGame::kStatePlaying; ++i) tick();
        return l;
    }
    static LayerGame* layerOf(engine::Node* scene) { return LayerGame::inScene(scene); }

    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            director().tick();
            store().flushPending();
        }
    }
    // A touch down and up at one point, delivered in the next tick.
    static void queueTap(engine::Vec2 at, int id = 1) {
        director().queueTouchBegan(id, at);
        director().queueTouchEnded(id, at);
    }
    static void tap(engine::Vec2 at) {
        queueTap(at);
        tick();
    }

    // Empties the box (as the bomb does: no burst, no points) so a test can lay its own pieces.
    static void clearBox() {
        std::vector<engine::RefPtr<Candy>> all = manager()->getVectorCandys();
        for (const auto& c : all) c->removeFromParent();
        manager()->release();
    }
    static Candy* put(unsigned type, engine::Vec2 at) {
        return manager()->addCandyOfType(type, at);
    }

    static std::string soundPath(int id) {
        const InfoSound* s = DataManager::getInstance()->getInfoSoundType(id);
        return s ? s->S_Path : std::string();
    }
    // Effects played, by sound id, in order of playing (ids the table does not know are skipped).
    static std::vector<int> effectIds() {
        std::vector<int> ids;
        for (const auto& e : audio()->plays()) {
            if (e.kind != "effect") continue;
            for (int id = 1; id <= 21; ++id)
                if (soundPath(id) == e.path) {
                    ids.push_back(id);
                    break;
                }
        }
        return ids;
    }
    static int countEffect(int id) {
        int n = 0;
        for (int e : effectIds()) n += e == id;
        return n;
    }

    template <class T>
    static int countChildren(engine::Node* parent) {
        int n = 0;
        for (const auto& c : parent->getChildren()) n += dynamic_cast<T*>(c.get()) != nullptr;
        return n;
    }
};
