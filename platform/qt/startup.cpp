// Process start-up: brings up Qt, installs it as the class library's window system, creates the
// application object and calls the program's WinMain. Afterwards the application frees its forms
// while the window system is still there.

#include <QApplication>
#include <string>

#include "QtBackend.h"
#include "TApplication.h"
#include "WinApi.h"

int main(int argc, char* argv[]) {
    // Qt would take options such as -platform or -geometry from the command line; the program takes no
    // arguments at all, so Qt is shown only the program's name.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("ruledchart"), nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    QApplication::setStyle(QStringLiteral("Windows"));

    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

    int exitCode = 0;
    {
        QtBackend backend;
        SetBackend(&backend);
        Application = new TApplication(nullptr);
        exitCode = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
        delete Application;
        Application = nullptr;
        SetBackend(nullptr);
    }
    return exitCode;
}
