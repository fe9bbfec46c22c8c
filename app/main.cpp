// Program entry. Everything interesting happens in the game's main loop.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Corehold");
    return 0;
}
