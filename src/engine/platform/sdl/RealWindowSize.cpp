#include "engine/platform/sdl/RealWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace engine {

bool realWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL loads the X library itself; asking for it again gives the same one, already loaded,
    // so the program needs no link to it.
    using GetGeometry = int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                                unsigned*, unsigned*);
    static void* const x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    static const auto getGeometry =
        x11 ? reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry")) : nullptr;
    if (!getGeometry) return false;
    Window root;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                     &depth))
        return false;
    width = int(w);
    height = int(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace engine
