// Screens: what follows play. The game scene reports a pause, a decided level and the end of a
// run; this puts the matching board or the result over it.
#pragma once

class LayerGame;

namespace GameFlow {

// Over everything of the game: the boards stand on the game's scene, beside the game layer, so
// pausing the game's tree leaves them working.
inline constexpr int kBoardZ = 20001;
inline constexpr int kBoardTag = 830;

// What the application sends when it leaves the screen (GameApp::kEventComeToBackground).
inline constexpr const char* kEventComeToBackground = "event_come_to_background";

// Hands the game scene its follow-ups, and pauses a game in play on the back key or when the app
// leaves the screen; at start-up.
void install();

void onPaused(LayerGame* game);
void onLevelEnd(LayerGame* game);
void onRunEnd(LayerGame* game);

}  // namespace GameFlow
