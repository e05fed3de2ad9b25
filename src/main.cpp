#include <cstdio>

// Until the application shell exists the program reports its version and exits.
int main() {
    std::printf("Velquin %d.%d.%d\n", VELQUIN_VERSION_MAJOR, VELQUIN_VERSION_MINOR,
                VELQUIN_VERSION_PATCH);
    return 0;
}
