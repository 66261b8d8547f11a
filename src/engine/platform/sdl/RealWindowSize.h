// Platform (SDL): the size the display server gives a window, asked of the server itself. SDL
// takes a full-screen request as done once it has asked, and from then on reports the screen's
// size; on an X server without a window manager nobody carries the request out, and the window
// keeps its size.
#pragma once

struct SDL_Window;

namespace engine {

// False when the server cannot be asked (not X11, or its library cannot be reached).
bool realWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace engine
