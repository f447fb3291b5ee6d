#pragma once

#include <QObject>

// Takes every wheel event aimed at a widget of a form's window before Qt delivers it, and hands it to
// the form's single wheel entry point, which decides what it means. Qt's own wheel handling (which would
// scroll whatever is under the pointer, three lines a notch) never sees them.
class QtWheelRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
