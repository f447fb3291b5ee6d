#pragma once

#include <memory>

class QApplication;

// The QApplication of a process that runs the class library, set up the same way wherever one is made
// (the program's start-up, the widget tests): Qt is shown only the program's name, since the program
// takes no arguments and Qt would otherwise act on options such as -platform or -geometry; the
// "Windows" style, whose frame, scroll bar and tab row sizes the design metrics assume; and one device
// pixel per pixel of ours: the library scales its forms to the screen's resolution itself (see
// QtBackend::Metrics), so Qt's own high-DPI scaling is turned off unless the user has asked Qt for a
// scale of their own (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS or QT_ENABLE_HIGHDPI_SCALING set).
class QtApplicationScope {
public:
    explicit QtApplicationScope(char* programPath);
    ~QtApplicationScope();
    QtApplicationScope(const QtApplicationScope&) = delete;
    QtApplicationScope& operator=(const QtApplicationScope&) = delete;

private:
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QApplication> application_;
};
