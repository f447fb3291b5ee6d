// The program's entry point: brings up the application, creates the main window and runs it until it
// is closed. Any failure that gets this far is shown in the error box; the exit code is 0 either way,
// and nothing escapes, not even a failure of the error box itself.

#include <cstdio>

#include "Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        try {
            Application->Initialize();
            Application->CreateForm(Form1);
            Application->Run();
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        } catch (...) {
            Application->HandleException();
        }
    } catch (...) {
        // Showing the failure failed too; standard error is the last place left to say so.
        std::fputs("An error occurred and could not be shown\n", stderr);
    }
    return 0;
}
