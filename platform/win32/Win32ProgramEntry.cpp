// Calls the program's own WinMain, as the class library declares it (no <windows.h> here).

#include "WinApi.h"

int CallProgramWinMain(HINSTANCE instance, char* commandLine, int showCommand) {
    return WinMain(instance, nullptr, commandLine, showCommand);
}
