#include <cstdio>

int main() {
    std::puts("candybox-sim: the headless runner is not built yet");
    return 0;
}
