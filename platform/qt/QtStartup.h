#pragma once

#include <functional>

// Runs a program of the class library on Qt: brings up Qt (QtApplicationScope), installs the Qt back
// end and the platform's pixel memory, creates the application object, calls WinMain, and then frees the
// application, and with it the forms, while the window system is still there. `beforeWinMain`, when given,
// runs once the application object exists. Returns WinMain's result; or 1, having said what is missing in one
// line on standard error, when the platform Qt would load has no display to show windows on (QtDisplayCheck).
int RunWithQt(int argc, char* argv[], const std::function<void()>& beforeWinMain = {});

// Tells the window system which program the windows belong to: `applicationId` is the name of its
// desktop entry (Wayland compositors and task bars match windows to the entry, and so to its name and
// icon, by it), and the image at `iconResource` in the program's Qt resources, when there is one, is
// shown as every window's icon. Call it before the first window is created.
void ShowProgramIdentity(const char* applicationId, const char* iconResource);
