#include <cstdio>

int main() {
    std::puts("crib: the terminal host is not built yet");
    return 0;
}
