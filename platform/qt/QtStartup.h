#pragma once

#include <functional>

// Runs a program of the class library on Qt: brings up Qt (QtApplicationScope), installs the Qt back
// end, creates the application object, calls WinMain, and then frees the application, and with it the
// forms, while the window system is still there. `beforeWinMain`, when given, runs once the application
// object exists. Returns WinMain's result; or 1, having said what is missing in one line on standard
// error, when the platform Qt would load has no display to show windows on (MissingDisplay).
int RunWithQt(int argc, char* argv[], const std::function<void()>& beforeWinMain = {});
