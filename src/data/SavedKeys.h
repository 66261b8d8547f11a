// Data: every key the game keeps in the key-value store, in one place. Each screen does its own
// reads and writes with these names; a key with a level is built by the helpers below (the level
// index, 0-based, in plain decimal: "level_star_0" is the first level).
#pragma once

#include <string>

namespace SavedKeys {

// Integers. Skill counts default to kDefaultSkillCount, capped at kMaxSkillCount.
inline constexpr const char* kCountBomb = "count_bomb";
inline constexpr const char* kCountMagic = "count_magic";
inline constexpr const char* kCountStick = "count_stick";
inline constexpr int kDefaultSkillCount = 2;
inline constexpr int kMaxSkillCount = 99999;
// Defaults to C_InitGold of game configuration record 0.
inline constexpr const char* kCountTotalGoldcoin = "count_total_goldcoin";
// The highest open level index (default 0: only the first level).
inline constexpr const char* kLevelNum = "levelNum";
// Best endless score (default 0).
inline constexpr const char* kNoendHighestScore = "noend_highest_score";

// Booleans, default true.
inline constexpr const char* kMusicOpen = "music_open";
inline constexpr const char* kSoundOpen = "sound_open";

// Integer: the language the player chose on the start screen, its column in the string table
// (Strings::Language: 0 Chinese, 1 English; new languages are added after them). Absent until
// the player switches: the system's language holds until then.
inline constexpr const char* kLanguage = "language";

// Boolean, default false: the how-to-play board has been shown once on entering a level.
inline constexpr const char* kHowToPlaySeen = "howto_seen";

// Stars of a won level, 1 to 3 (default 0: never won).
inline std::string levelStar(unsigned passIndex) {
    return "level_star_" + std::to_string(passIndex);
}
// Best score of a level (default 0).
inline std::string passScore(unsigned passIndex) {
    return "pass_score_" + std::to_string(passIndex);
}

}  // namespace SavedKeys
