// Screens: the board after a lost level.
#pragma once

#include "screens/GameBoard.h"

// Says the level was lost with the score against its aim; retry plays the same level again.
class BoardLost : public GameBoard {
public:
    static BoardLost* create();

    void onGameRetry();
    void onGameMode();

protected:
    void initView() override;
};
