// Screens: the pictures of the boards over a game.
#pragma once

namespace BoardPictures {

// Each board has one title: pause, a lost level, the end of an endless run.
inline constexpr const char* kTitlePause = "images/pause/txt_title_pause.png";
inline constexpr const char* kTitleLost = "images/pause/txt_title_fail.png";
inline constexpr const char* kTitleRunOver = "images/pause/txt_title_over.png";
// Both result boards show the score in their upper row. The lower row is the aim after a lost
// level and the best score after an endless run.
inline constexpr const char* kScore = "images/pause/txt_df.png";
inline constexpr const char* kAim = "images/pause/txt_aim.png";
inline constexpr const char* kBestEndless = "images/pause/txt_best_endless.png";

// Buttons come in pairs, the normal picture first and the pressed one second, as GameBoard::Button
// takes them.
inline constexpr const char* kMenu = "images/pause/btnMenu.png";
inline constexpr const char* kMenuPressed = "images/pause/btnMenu_s.png";
inline constexpr const char* kRetry = "images/pause/btnRestart.png";
inline constexpr const char* kRetryPressed = "images/pause/btnRestart_s.png";
inline constexpr const char* kContinue = "images/pause/btnContinue.png";
inline constexpr const char* kContinuePressed = "images/pause/btnContinue_s.png";
inline constexpr const char* kAgain = "images/pause/btnAgain.png";
inline constexpr const char* kAgainPressed = "images/pause/btnAgain_s.png";

}  // namespace BoardPictures
