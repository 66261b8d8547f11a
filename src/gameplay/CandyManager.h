// Gameplay: what lies in the box — filling it, dropping new pieces in, answering taps, finding and
// popping groups, flying the points to the scoreboard and keeping the best scores.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/LabelAtlas.h"
#include "gameplay/Candy.h"
#include "gameplay/GameRules.h"

namespace engine {
class Node;
class Touch;
class Event;
}  // namespace engine

class ActionSprite;
class GameScene;

class CandyManager : public engine::Ref {
public:
    static CandyManager* getInstance();
    bool init();

    virtual bool getbIsFinishReset() const { return bIsFinishReset; }
    virtual void setbIsFinishReset(bool v) { bIsFinishReset = v; }
    virtual uint32_t getiScoreTotal() const { return iScoreTotal; }
    virtual void setiScoreTotal(uint32_t v) { iScoreTotal = v; }
    virtual uint32_t getiScoreHighest() const { return iScoreHighest; }
    virtual void setiScoreHighest(uint32_t v) { iScoreHighest = v; }
    virtual GameScene* getLayer() const { return layer_; }
    // A new game takes the manager over: labels still flying for the last one no longer count.
    virtual void setLayer(GameScene* layer);
    virtual int getiCDTimeBorn() const { return iCDTimeBorn; }
    virtual void setiCDTimeBorn(int v) { iCDTimeBorn = v; }
    virtual bool getbIsBorning() const { return bIsBorning; }
    virtual void setbIsBorning(bool v) { bIsBorning = v; }

    void addCandys();
    void addCandyOne();
    Candy* addCandy(engine::Vec2 point);
    Candy* addProperty(engine::Vec2 point);
    // One piece of a given type at a point, on the layer and in the list (what the two above end
    // in).
    Candy* addCandyOfType(unsigned type, engine::Vec2 point);

    void onPressCandy(ActionSprite* sprite, engine::Touch* touch, engine::Event* event);
    void dealWithEventCandyClicked(Candy* piece);
    // The group a tap on `piece` gathers now, by the pop's own search: the piece first, in the
    // order of discovery; empty for a piece not in the box.
    std::vector<Candy*> groupOf(const Candy* piece) const;
    // What a tap on a candy would pop just now: its group when that is big enough and taps are
    // taken, else nothing. An item gives nothing here: what it does is not a group's pop.
    std::vector<Candy*> candyGroupThatPops(const Candy* piece) const;
    bool isExistInCandysGroup(Candy* piece) const;
    void bombCandysGroup();
    void addMiss();

    void flyScoreToTotal(int points, engine::Vec2 from);
    void addScoreTotal(int points);

    int sizeOfVectorCandys() const { return int(vectorCandys.size()); }
    int sizeOfVectorCandysGroup() const { return int(vectorCandysGroup.size()); }
    void pushCandyToVector(Candy* piece);
    void popCandyFromVector(Candy* piece);
    void popCandysFromVector(const std::vector<engine::RefPtr<Candy>>& pieces);
    void pushCandyGroupToVector(Candy* piece);
    const std::vector<engine::RefPtr<Candy>>& getVectorCandys() const { return vectorCandys; }
    bool holds(const Candy* piece) const;
    // The piece a tap at `world` reaches first (the one drawn on top whose hit area holds the
    // point), or null.
    Candy* pieceAt(engine::Vec2 world) const;

    // Empties both lists.
    void release();
    // What a leaving game scene calls: only the manager's own layer lets go of the pieces, so a
    // scene that is replaced after its successor took over never drops the new pieces.
    void releaseLayer(GameScene* leaving);

    void update(float dt);
    // Every tick of play, the magic wand's freeze included: runs down the lock after a miss and
    // frees a box that has held nothing to pop for kJamGraceTicks.
    void tickPlay();
    // Whether taps on pieces are refused just now (after a miss).
    bool tapsLocked() const { return missLockTicks_ > 0; }
    // Whether a tap on a piece is answered just now: the game is in play and not locked.
    bool takesTaps() const;
    void updatePass();
    void updateNoEnd();

    // Counts, for each piece, the ticks it has sat at or above the drop line; the game scene calls
    // it once per tick of play in endless mode, before asking bIsFullBox.
    void trackHeapTop();
    bool bIsFullBox() const;

    void addEffectParticleBomb(int type, engine::Vec2 position);

    // Skills.
    void clearAllCandys();
    void addEffectsBomb();
    void resetCandys(engine::Node* explosion);
    void excuteSkillStick();
    void flyStickToCandy(Candy* piece);

    // Items.
    void excuteSkillStick(Candy* piece);
    void excuteSkillTime(Candy* piece);
    void excuteSkillGoldCoin(Candy* piece);
    void addEffectTime(Candy* piece);
    // The colour bomb (type 8): every candy of the colour the box holds most of pops, each as in
    // a group; the bomb itself only vanishes. Ties go to the lower colour.
    void excuteSkillColorBomb(Candy* piece);
    // The candy colour most pieces in the box have, or none for a box without candies.
    int mostCommonCandyType() const;

    // How many pieces level mode lets the box hold before it stops dropping more in (the measured
    // room of the box by default; the benchmark varies it to show why).
    int getBoxRoom() const { return boxRoom_; }
    void setBoxRoom(int room) { boxRoom_ = room; }

    // Score labels of the current game still on their way to the scoreboard.
    int getLabelsInFlight() const { return labelsInFlight_; }

private:
    void endItem(Candy* piece);
    std::vector<gamerules::PieceAt> piecesAt() const;
    int coloursInPlay() const;
    void unjam();
    void credit(int points, uint32_t levelIndex);
    void saveBest();
    engine::RefPtr<engine::LabelAtlas> takeScoreLabel(int points);

    // A best score raised in this tick, saved once at its end: thirty labels landing together
    // cost one write, not thirty.
    struct PendingBest {
        bool endless;
        uint32_t levelIndex;
        uint32_t saved;  // what the store held when the tick's first label landed
        uint32_t score;
    };
    std::optional<PendingBest> pendingBest_;

    bool bIsFinishReset = true;
    uint32_t iScoreTotal = 0;
    uint32_t iScoreHighest = 0;
    std::vector<engine::RefPtr<Candy>> vectorCandys;
    std::vector<engine::RefPtr<Candy>> vectorCandysGroup;
    GameScene* layer_ = nullptr;
    int iCDTimeBorn = 100;
    bool bIsBorning = false;

    // Which game the manager serves; a label carries the one it was popped in.
    uint64_t gameSerial_ = 0;
    int labelsInFlight_ = 0;
    // Score labels that have landed, kept for the next pop: a pop of thirty would otherwise build
    // thirty new nodes and free thirty a second later.
    std::vector<engine::RefPtr<engine::LabelAtlas>> idleLabels_;
    int boxRoom_ = gamerules::kBoxRoom;
    int ticksWithoutPop_ = 0;
    // Hammer icons of the skill on their way: a box they will land on is not jammed.
    int hammersInFlight_ = 0;
    int missLockTicks_ = 0;
};
