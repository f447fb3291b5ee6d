#pragma once

#include <functional>
#include <string>

#include "WinApi.h"

// Runs a program of the class library on Win32: installs the Win32 back end, creates the application
// object, calls WinMain with the command line (UTF-16 from the system, UTF-8 for the program), and then
// frees the application, and with it the forms, while the back end is still there. `beforeWinMain`,
// when given, runs once the application object exists. Returns WinMain's result.
int RunWithWin32(HINSTANCE instance, const std::wstring& commandLine, int showCommand,
                 const std::function<void()>& beforeWinMain = {});
