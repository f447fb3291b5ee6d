/*
 * Speaks for one part through a guarded widget pointer and a part number, either of which can go
 * stale. isValid is therefore tested before the control is read, and once it fails the answers
 * fall back to empty, null or invalid ones.
 */
#include "QtAccessiblePart.h"

#include "QtAccessibility.h"
#include "QtControlWidget.h"
#include "TWinControl.h"

QtAccessiblePart::QtAccessiblePart(QtControlWidget& widget, int part, QObject* object)
    : widget_(&widget), part_(part), object_(object) {}

bool QtAccessiblePart::isValid() const {
    // The null test must come first, since the count needs the widget's control. The count is read
    // at each call: part 2 turns invalid as soon as the control has only 2 parts left.
    return widget_ != nullptr && part_ < QtAccessibility::PartCount(widget_->Control());
}

QWindow* QtAccessiblePart::window() const {
    return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* QtAccessiblePart::parent() const {
    return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
}

TWinControl* QtAccessiblePart::LibraryControl(int& part) const {
    if (!isValid())
        return nullptr;
    part = part_;
    return &widget_->Control();
}

QString QtAccessiblePart::text(QAccessible::Text t) const {
    return QtAccessibility::Text(Object(), t).value_or(QString());
}

QRect QtAccessiblePart::rect() const {
    if (!isValid())
        return {};
    const QRect local = widget_->AccessiblePartRect(part_);
    // The rectangle is in the widget's coordinates; only its corner needs mapping to the screen,
    // and the size carries over.
    return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role QtAccessiblePart::role() const {
    return isValid() ? QtAccessibility::Role(Object().Role) : QAccessible::NoRole;
}

QAccessible::State QtAccessiblePart::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    return QtAccessibility::State(Object(), state);
}

void* QtAccessiblePart::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface && Object().Value)
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}
