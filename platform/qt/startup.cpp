// The process entry: the program itself starts at WinMain.

#include "QtStartup.h"

int main(int argc, char* argv[]) {
    return RunWithQt(argc, argv);
}
