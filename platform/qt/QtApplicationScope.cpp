#include "QtApplicationScope.h"

#include <QApplication>

namespace {
char defaultName[] = "ruledchart";

// Qt scales a window from its logical pixels by the desktop's scale (Xft.dpi / 96 on X11), and at
// 125 % or 150 % that resamples a drawn bitmap: one pixel becomes one or two device pixels, so dotted
// lines lose their rhythm and one-pixel lines come out one or two pixels wide. With Qt's scaling off,
// Qt reports the desktop's resolution as the screen's logical DPI instead and draws one device pixel
// per pixel; the forms then grow by their font's text height at that resolution and draw their
// pictures at the size they are shown. A scale the user sets for Qt is theirs and is left as it is.
// (Wayland's whole-number output scale is Qt's device pixel ratio whatever this says.)
void LeaveScalingToTheForms() {
    for (const char* userScale : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        if (qEnvironmentVariableIsSet(userScale))
            return;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}
}  // namespace

QtApplicationScope::QtApplicationScope(char* programPath)
    : argv_{programPath != nullptr ? programPath : defaultName, nullptr} {
    LeaveScalingToTheForms();
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(QStringLiteral("Windows"));
}

QtApplicationScope::~QtApplicationScope() = default;
