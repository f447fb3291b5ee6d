#pragma once

#include <memory>

class QApplication;

// The QApplication of a process that runs the class library, set up the same way wherever one is made
// (the program's start-up, the widget tests): Qt is shown only the program's name, since the program
// takes no arguments and Qt would otherwise act on options such as -platform or -geometry; and the
// "Windows" style, whose frame, scroll bar and tab row sizes the design metrics assume.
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
