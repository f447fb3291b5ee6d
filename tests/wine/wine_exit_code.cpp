// Prints the X display it was given and exits with the code its first argument names: what the
// Wine tools must pass through unchanged for a test's result to count (see test_wine_run.py).

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const char* display = std::getenv("DISPLAY");
    std::printf("display %s\n", display != nullptr && *display != '\0' ? display : "none");
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
