// Audio: the sound ids the game plays, one table for every screen (the files behind them are in
// xml/sounds.xml). Ids 5, 6, 7, 11, 18, 19 and 20 are not played.
#pragma once

enum SoundId : int {
    kMusicMenu = 1,
    kMusicGame = 2,
    kSoundClick = 3,
    kSoundBombOrHammer = 4,
    kSoundMiss = 8,
    kSoundLostA = 9,
    kSoundLostB = 10,
    kSoundMagic = 12,
    kSoundMissVoiceA = 13,
    kSoundMissVoiceB = 14,
    kSoundMissVoiceC = 15,
    kSoundPop = 16,
    kSoundReadyGo = 17,
    kSoundWon = 21,
};
