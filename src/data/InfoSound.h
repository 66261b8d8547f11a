// Data: one record of the sound table ("xml/sounds.xml"): which file a sound id plays.
#pragma once

#include <cstdint>
#include <string>

struct InfoSound {
    int32_t S_Id = -1;
    std::string S_Name;
    std::string S_Path;  // asset path; empty plays nothing
    std::string S_Mark;

    // A field missing from the file keeps these values.
    void reset() { *this = InfoSound(); }
};
