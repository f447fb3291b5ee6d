// The program's entry point: brings up the application, creates the main window and runs it until it
// is closed. Any failure that gets this far is shown in the error box; the exit code is 0 either way.

#include "Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        Application->HandleException();
    }
    return 0;
}
