#include "QtStartup.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <string>

#include "SystemPixelMemory.h"
#include "QtBackend.h"
#include "TApplication.h"
#include "WinApi.h"

int RunWithQt(int argc, char* argv[], const std::function<void()>& beforeWinMain) {
    // Qt would take options such as -platform or -geometry from the command line; the program takes no
    // arguments at all, so Qt is shown only the program's name.
    int qtArgc = 1;
    char name[] = "ruledchart";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : name, nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    QApplication::setStyle(QStringLiteral("Windows"));

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    int exitCode = 0;
    {
        const SystemPixelMemory pixelMemory;
        QtBackend backend;
        SetBackend(&backend);
        Application = new TApplication(nullptr);
        if (beforeWinMain)
            beforeWinMain();
        exitCode = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
        delete Application;
        Application = nullptr;
        SetBackend(nullptr);
    }
    return exitCode;
}

void ShowProgramIdentity(const char* applicationId, const char* iconResource) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(applicationId));
    const QString icon = QString::fromUtf8(iconResource);
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
}
