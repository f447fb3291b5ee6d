#pragma once

#include <functional>

// Runs a program of the class library on Qt: brings up Qt (showing it none of the program's
// arguments), installs the Qt back end and the platform's pixel memory, creates the application object, calls
// WinMain, and then frees the application, and with it the forms, while the window system is still there.
// `beforeWinMain`, when given, runs once the application object exists. Returns WinMain's result.
int RunWithQt(int argc, char* argv[], const std::function<void()>& beforeWinMain = {});
