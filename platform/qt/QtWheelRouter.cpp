/*
 * Filters wheel events and turns them into calls on the form that owns the window. An event that
 * is no wheel event, or whose window is no QtFormWindow, goes on to the base class untouched.
 */
#include "QtWheelRouter.h"

#include <QWheelEvent>
#include <cstdint>

#include "CallCore.h"
#include "QtFormWindow.h"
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

// Touchpads frame a gesture with begin and end events; momentum events (macOS) continue the gesture.
TWheelPhase PhaseOf(const QWheelEvent& event) {
    switch (event.phase()) {
        case Qt::ScrollBegin:
            return TWheelPhase::Begin;
        case Qt::ScrollEnd:
            return TWheelPhase::End;
        // Updates within a gesture, momentum and plain mouse wheels all come here.
        default:
            return TWheelPhase::None;
    }
}
}  // namespace

bool QtWheelRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // The static cast relies on the isWidgetType check above.
    auto* window = dynamic_cast<QtFormWindow*>(static_cast<QWidget*>(watched)->window());
    if (window == nullptr)
        return QObject::eventFilter(watched, event);

    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    const QPoint pos = wheel.globalPosition().toPoint();
    // Qt's time stamps are 64-bit milliseconds; the form needs only the differences, which the low 32
    // bits keep.
    const auto timeMs = static_cast<std::uint32_t>(wheel.timestamp());
    CallCore([&] {
        // Only the vertical turn is passed on, so a purely sideways one arrives as 0. Unsigned
        // subtraction keeps time differences right across the 32-bit wrap: from 4294967290 to
        // 4294967300 the stamps are 4294967290 and 4, still 10 apart.
        window->Form().WindowMouseWheel(ShiftOf(wheel), wheel.angleDelta().y(), {pos.x(), pos.y()}, timeMs,
                                        PhaseOf(wheel));
    });
    // The event counts as handled whatever the form did with it, which keeps Qt from delivering
    // it.
    return true;
}
