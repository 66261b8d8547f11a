// Data: the player's profile. It carries the mode and level chosen on the menus to the game
// scene, and mirrors the saved skill counts, writing each change to the store at once.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

class GameManager : public engine::Ref {
public:
    static GameManager* getInstance();
    // Reads the saved counts. A profile made with engine::create reads the store afresh, as a
    // new start of the program would.
    virtual bool init();

    virtual uint32_t getiGameMode() const { return iGameMode; }
    virtual void setiGameMode(uint32_t v) { iGameMode = v; }
    virtual uint32_t getiPassIndex() const { return iPassIndex; }
    virtual void setiPassIndex(uint32_t v) { iPassIndex = v; }
    virtual uint32_t getiCountBomb() const { return iCountBomb; }
    virtual void setiCountBomb(uint32_t v) { iCountBomb = v; }
    virtual uint32_t getiCountMagic() const { return iCountMagic; }
    virtual void setiCountMagic(uint32_t v) { iCountMagic = v; }
    virtual uint32_t getiCountStick() const { return iCountStick; }
    virtual void setiCountStick(uint32_t v) { iCountStick = v; }
    void setiCountTotalGold(uint32_t v) { iCountTotalGold = v; }

    uint32_t getCountBomb() const { return iCountBomb; }
    uint32_t getCountMagic() const { return iCountMagic; }
    uint32_t getCountStick() const { return iCountStick; }

    // One used: the count goes down by one (never below 0), is saved and flushed.
    void subCountBomb();
    void subCountMagic();
    void subCountStick();
    // n gained: the count is capped at 99999 (and kept at 0 or more), saved and flushed.
    void addCountBomb(int n);
    void addCountMagic(int n);
    void addCountStick(int n);

    void flush();
    // Ends the main loop, which closes the program.
    void exitGame();

    // Only for the dump and tests: the gold total has no getter in the game.
    uint32_t countTotalGoldForDump() const { return iCountTotalGold; }

protected:
    uint32_t iGameMode = 0;
    uint32_t iPassIndex = 0;
    uint32_t iCountBomb = 0;
    uint32_t iCountMagic = 0;
    uint32_t iCountStick = 0;
    uint32_t iCountTotalGold = 0;

private:
    // Changes the stored count by `delta` (kept within 0..99999), mirrors it and flushes.
    void saveCount(uint32_t& count, int delta, const char* key);
};
