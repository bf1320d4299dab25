#include <cstdio>

int main(int argc, char**) {
    std::puts("crib: the terminal host is not built yet");
    return argc > 1 ? 2 : 0;
}
