// Screens: the pictures each screen shows and the screens it may open next. When a screen opens,
// the pictures of those next screens (and its own panels, opened later) are decoded ahead, so the
// tick that builds the next one finds them ready.
#pragma once

#include <string>
#include <vector>

#include "frame/SceneManager.h"

namespace ScreenPictures {

// Every picture the screen asks for while it is built or on screen (its panels, its play).
const std::vector<std::string>& picturesOf(EnumSceneType type);
// The scenes and overlays the screen can lead to.
const std::vector<EnumSceneType>& nextOf(EnumSceneType type);
// What opening the screen makes ready: its own pictures and those of every next screen.
std::vector<std::string> aheadOf(EnumSceneType type);

// The scene manager's opened hook: has aheadOf(type) decoded ahead. A scene replaces what the
// last one asked for; an overlay adds to it, since its scene's next screens stay in reach.
void prefetchAfter(EnumSceneType type, bool wholeScreen);

}  // namespace ScreenPictures
