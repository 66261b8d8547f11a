// candybox in the browser: sets the game up and returns; the browser runs the frames.
#include "host/web/WebHost.h"

int main() {
    // The host lives for the page: the frames call into it after main has returned.
    static host::WebHost web;
    return web.start("/assets") ? 0 : 1;
}
