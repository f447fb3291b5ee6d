/*
 * Serves Qt's value interface from the library. Each getter goes through Number to Object, which
 * asks LibraryControl for the control and part and reads a fresh description, so no number is kept
 * between calls. Setting finds the control the same way and then calls it inside CallCore.
 */
#include "QtAccessibleValue.h"

#include "CallCore.h"
#include "QtAccessibility.h"
#include "TWinControl.h"

TAccessibleObject QtAccessibleValue::Object() const {
    int part = TWinControl::AccessibleSelf;
    const TWinControl* control = LibraryControl(part);
    return control != nullptr ? QtAccessibility::Read(*control, part) : TAccessibleObject{};
}

QVariant QtAccessibleValue::Number(int TAccessibleObject::Range::*number) const {
    const TAccessibleObject object = Object();
    // The pointer to member picks the number out of the range; an object without a range gives an
    // invalid QVariant, which differs from a value of 0.
    return object.Value ? QVariant((*object.Value).*number) : QVariant();
}

QVariant QtAccessibleValue::currentValue() const {
    return Number(&TAccessibleObject::Range::Current);
}

void QtAccessibleValue::setCurrentValue(const QVariant& value) {
    int part = TWinControl::AccessibleSelf;
    TWinControl* control = LibraryControl(part);
    if (control == nullptr)
        return;
    const int position = value.toInt();
    CallCore([&] { control->SetAccessibleValue(part, position); });
}

QVariant QtAccessibleValue::maximumValue() const {
    return Number(&TAccessibleObject::Range::Maximum);
}

QVariant QtAccessibleValue::minimumValue() const {
    return Number(&TAccessibleObject::Range::Minimum);
}

QVariant QtAccessibleValue::minimumStepSize() const {
    return Number(&TAccessibleObject::Range::Step);
}
