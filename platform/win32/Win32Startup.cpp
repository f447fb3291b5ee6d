#include "Win32Api.h"

#include "Win32Startup.h"

#include "RunProgram.h"
#include "Win32Backend.h"
#include "Win32Convert.h"

// The program's WinMain is reached through a translation unit without <windows.h>: there WinMain has
// the class library's declaration, here the system's.
int CallProgramWinMain(HINSTANCE instance, char* commandLine, int showCommand);

int RunWithWin32(HINSTANCE instance, const std::wstring& commandLine, int showCommand,
                 const std::function<void()>& beforeWinMain) {
    String narrowCommandLine = Narrow(commandLine);
    Win32Backend backend;
    return RunProgram(backend, beforeWinMain,
                      [&] { return CallProgramWinMain(instance, narrowCommandLine.data(), showCommand); });
}
