// Data: one record of the game configuration table ("xml/conf_game.xml").
#pragma once

#include <cstdint>
#include <string>

struct InfoConfGame {
    int32_t C_Id = -1;
    std::string C_Name;
    int32_t C_InitGold = -1;  // the default of the saved gold total

    // A field missing from the file keeps these values.
    void reset() { *this = InfoConfGame(); }
};
