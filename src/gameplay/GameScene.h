// Gameplay: what the candy manager may ask of the game on screen — its mode and state, the colours
// in play, the scoreboard and the time bar. The manager puts its pieces, labels and effects on this
// layer and knows no more of the scene than is written here.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "frame/BasicLayer.h"

namespace engine {
class PhysicsWorld;
}

class GameScene : public BasicLayer {
public:
    enum Mode : uint32_t { kModeLevel = 1, kModeEndless = 2 };
    enum State : uint32_t {
        kStateSettingUp = 1,
        kStateReadyGo = 2,
        kStatePlaying = 3,
        kStatePaused = 4,
        kStateOver = 5,
    };

    virtual uint32_t getiGameMode() const = 0;
    virtual uint32_t getGameState() const = 0;
    virtual uint32_t getiPassIndex() const = 0;
    // Colours in play, 1 to 5.
    virtual int getCandyTypeCount() const = 0;
    virtual engine::PhysicsWorld* getPhyWorld() const = 0;

    // The score shown changed; the scoreboard pulses.
    virtual void changeScore() = 0;
    virtual void addScoreEffect() = 0;
    virtual engine::Vec2 getScoreBoardPosition() const = 0;
    // Where hammer icons start.
    virtual engine::Vec2 getSkillStickPosition() const = 0;
    // A time item was tapped.
    virtual void excutePropertyTime() = 0;
};
