#include "QtFormWindow.h"

#include <QCloseEvent>

#include "CallCore.h"
#include "QtConvert.h"
#include "TCustomForm.h"

QtFormWindow::QtFormWindow(TCustomForm& form) : QtControlWidget(form, nullptr), form_(form) {
    setWindowFlags(Qt::Window);
    setFocusPolicy(Qt::NoFocus);
}

void QtFormWindow::UpdateState() {
    QtControlWidget::UpdateState();
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(ToQString(form_.Caption()));
}

void QtFormWindow::ApplyBounds() {
    applyingBounds_ = true;
    move(form_.Left(), form_.Top());
    resize(form_.ClientWidth(), form_.ClientHeight());
    applyingBounds_ = false;
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
    // The form decides: closing hides it, and closing the main form ends the application.
    event->ignore();
    CallCore([&] { form_.WindowCloseRequested(); });
}

void QtFormWindow::resizeEvent(QResizeEvent* event) {
    QtControlWidget::resizeEvent(event);
    if (applyingBounds_)
        return;
    CallCore([&] { form_.WindowClientResized(width(), height()); });
}

void QtFormWindow::moveEvent(QMoveEvent* event) {
    QtControlWidget::moveEvent(event);
    // Only the window system's moves are news to the form. Qt replays a move made while the window was
    // hidden when it is shown, and by then it subtracts the frame from a position that already was the
    // frame's, so echoing that replay would shift the form by the frame width.
    if (applyingBounds_ || !event->spontaneous())
        return;
    CallCore([&] { form_.WindowMoved(x(), y()); });
}

void QtFormWindow::changeEvent(QEvent* event) {
    QtControlWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CallCore([&] { form_.WindowActivated(); });
}

bool QtFormWindow::focusNextPrevChild(bool next) {
    CallCore([&] { form_.SelectNext(next); });
    return true;
}
