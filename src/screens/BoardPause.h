// Screens: the board over a paused game.
#pragma once

#include "screens/GameBoard.h"

// Continue goes on from where the game stopped; restart plays the level (or a new run) again;
// menu leaves for the start screen. The back key continues.
class BoardPause : public GameBoard {
public:
    static BoardPause* create();
    bool init() override;

    void onGameContinue();
    void onGameRestart();
    void onGameMode();

protected:
    void initView() override;
};
