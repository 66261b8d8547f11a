// The game as the headless runner's dump tells it (WebHost.cpp's candybox_dump), parsed.
Module.candyboxDump = function () {
    return JSON.parse(UTF8ToString(_candybox_dump()));
};
