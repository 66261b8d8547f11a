// Screens: the board over a paused game.
#pragma once

#include "screens/GameBoard.h"

// Continue goes on from where the game stopped; restart plays the level (or a new run) again;
// menu leaves for the start screen. The back key continues, as the first button.
class BoardPause : public GameBoard {
public:
    static BoardPause* create();

    void onGameContinue();
    void onGameRestart();
    void onGameMode();

protected:
    void initView() override;
};
