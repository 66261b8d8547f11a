// The fence: this header is not for game or host code (see cmake/Fence.cmake).
#error "fenced: fontconfig belongs to the SDL platform (engine/platform/sdl); use engine::FontCache"
