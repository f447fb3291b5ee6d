#include "QtAccessiblePart.h"

#include "CallCore.h"
#include "QtAccessibility.h"
#include "QtControlWidget.h"
#include "QtConvert.h"
#include "TWinControl.h"

QtAccessiblePart::QtAccessiblePart(QtControlWidget& widget, int part, QObject* object)
    : widget_(&widget), part_(part), object_(object) {}

bool QtAccessiblePart::isValid() const {
    return widget_ != nullptr && part_ < QtAccessibility::PartCount(widget_->Control());
}

QWindow* QtAccessiblePart::window() const {
    return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* QtAccessiblePart::parent() const {
    return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
}

TAccessibleObject QtAccessiblePart::Object() const {
    return isValid() ? QtAccessibility::Read(widget_->Control(), part_) : TAccessibleObject{};
}

QString QtAccessiblePart::text(QAccessible::Text t) const {
    const TAccessibleObject object = Object();
    switch (t) {
        case QAccessible::Name:
            return ToQString(object.Name);
        case QAccessible::Description:
            return ToQString(object.Description);
        case QAccessible::Value:
            return object.Value ? ToQString(object.Value->Text) : QString();
        default:
            return {};
    }
}

QRect QtAccessiblePart::rect() const {
    if (!isValid())
        return {};
    const QRect local = widget_->AccessiblePartRect(part_);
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

QVariant QtAccessiblePart::currentValue() const {
    const TAccessibleObject object = Object();
    return object.Value ? QVariant(object.Value->Current) : QVariant();
}

void QtAccessiblePart::setCurrentValue(const QVariant& value) {
    if (!isValid())
        return;
    TWinControl& control = widget_->Control();
    const int position = value.toInt();
    const int part = part_;
    CallCore([&] { control.SetAccessibleValue(part, position); });
}

QVariant QtAccessiblePart::maximumValue() const {
    const TAccessibleObject object = Object();
    return object.Value ? QVariant(object.Value->Maximum) : QVariant();
}

QVariant QtAccessiblePart::minimumValue() const {
    const TAccessibleObject object = Object();
    return object.Value ? QVariant(object.Value->Minimum) : QVariant();
}

QVariant QtAccessiblePart::minimumStepSize() const {
    const TAccessibleObject object = Object();
    return object.Value ? QVariant(object.Value->Step) : QVariant();
}
