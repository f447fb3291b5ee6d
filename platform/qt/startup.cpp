// The process entry: the program itself starts at WinMain.

#include "QtStartup.h"

int main(int argc, char* argv[]) {
    // The build names the program (PROGRAM_APPLICATION_ID) and puts its icon in its resources.
    return RunWithQt(argc, argv, [] { ShowProgramIdentity(PROGRAM_APPLICATION_ID, ":/program/icon.png"); });
}
