#include <cstdio>

int main() {
    std::puts("candybox: the desktop host is not built yet");
    return 0;
}
