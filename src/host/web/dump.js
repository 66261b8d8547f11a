// What the page reads of the game (WebHost.cpp): its state as the headless runner's dump tells it
// (candybox_dump), parsed, and the language it speaks (the page's own words follow it).
Module.candyboxDump = function () {
    return JSON.parse(UTF8ToString(_candybox_dump()));
};
Module.candyboxLanguage = function () {
    return UTF8ToString(_candybox_language());
};
