/*
 * Brings up Qt for a program written around WinMain and runs it with the Qt back end. The display
 * is checked before Qt starts, so a missing one ends in a message and exit code 1.
 */
#include "QtStartup.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <string>

#include "QtApplicationScope.h"
#include "QtBackend.h"
#include "QtDisplayCheck.h"
#include "RunProgram.h"
#include "WinApi.h"

namespace {
// Gives the part after the last slash: "/usr/bin/demo" becomes "demo".
const char* ProgramName(const char* path) {
    if (path == nullptr || *path == '\0')
        return "ruledchart";
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
}  // namespace

int RunWithQt(int argc, char* argv[], const std::function<void()>& beforeWinMain) {
    char* programPath = argc > 0 ? argv[0] : nullptr;
    QtDisplayCheck display;
    if (const std::string missing = display.Missing(); !missing.empty()) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(programPath), missing.c_str());
        return 1;
    }
    const QtApplicationScope qt(programPath);
    display.Close();  // Qt has its own connection now

    // The program's own name is left out: arguments "x" and "y" give "x y".
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    // Declared after `qt`, so it is destroyed first, while Qt is still up.
    QtBackend backend;
    return RunProgram(backend, beforeWinMain,
                      [&] { return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT); });
}

void ShowProgramIdentity(const char* applicationId, const char* iconResource) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(applicationId));
    const QString icon = QString::fromUtf8(iconResource);
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
}
