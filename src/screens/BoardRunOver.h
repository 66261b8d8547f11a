// Screens: the board at the end of an endless run.
#pragma once

#include "screens/GameBoard.h"

// The run's score and the best endless score; another run starts a new endless game.
class BoardRunOver : public GameBoard {
public:
    static BoardRunOver* create();

    void onGameAgain();
    void onGameMode();

protected:
    void initView() override;
};
