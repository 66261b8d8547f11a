// Data: one level of the level table ("xml/conf_pass.xml").
#pragma once

#include <cstdint>
#include <string>

struct InfoPass {
    int32_t P_Id = -1;  // level index, 0-based
    std::string P_Name;
    int32_t P_ScoreAim = -1;
    int32_t P_Time = -1;       // seconds
    int32_t P_CandyType = -1;  // candy colours in play, 1 to 5

    // A field missing from the file keeps these values.
    void reset() { *this = InfoPass(); }
};
