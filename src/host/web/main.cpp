// candybox in the browser: sets the game up and returns; the browser runs the frames.
#include "host/web/WebHost.h"

int main() {
    return host::startWeb("/assets") ? 0 : 1;
}
