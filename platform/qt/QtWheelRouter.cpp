#include "QtWheelRouter.h"

#include <QWheelEvent>

#include "QtFormWindow.h"
#include "QtGuard.h"
#include "TCustomForm.h"

namespace {
TShiftState ShiftOf(const QWheelEvent& event) {
    TShiftState shift;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier)
        shift << TShiftFlag::ssShift;
    if (mods & Qt::AltModifier)
        shift << TShiftFlag::ssAlt;
    if (mods & Qt::ControlModifier)
        shift << TShiftFlag::ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift << TShiftFlag::ssLeft;
    if (buttons & Qt::RightButton)
        shift << TShiftFlag::ssRight;
    if (buttons & Qt::MiddleButton)
        shift << TShiftFlag::ssMiddle;
    return shift;
}
}  // namespace

bool QtWheelRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* window = dynamic_cast<QtFormWindow*>(static_cast<QWidget*>(watched)->window());
    if (window == nullptr)
        return QObject::eventFilter(watched, event);

    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    const QPoint pos = wheel.globalPosition().toPoint();
    CallCore([&] {
        window->Form().WindowMouseWheel(ShiftOf(wheel), wheel.angleDelta().y(), {pos.x(), pos.y()});
    });
    return true;
}
