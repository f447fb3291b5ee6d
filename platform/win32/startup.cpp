// The process entry (linked with -municode): brings up the Win32 back end, then the program itself
// starts at its WinMain.

#include "Win32Api.h"

#include "Win32Startup.h"

int __stdcall wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    return RunWithWin32(instance, commandLine != nullptr ? commandLine : L"", showCommand);
}
