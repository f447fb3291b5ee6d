#pragma once

#include <QAccessibleInterface>

#include "TAccessibleObject.h"

class TWinControl;

// What a control's interface (QtAccessibleControl) and its parts' (QtAccessiblePart) share: what the
// class library says of the object they speak for (QtAccessibility::Read), and its value as Qt's value
// interface, set through CallCore.
class QtAccessibleValue : public QAccessibleValueInterface {
public:
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

protected:
    // What the library says of the object; a default object once it is gone.
    TAccessibleObject Object() const;

private:
    // One number of the object's value; none when it has no value.
    QVariant Number(int TAccessibleObject::Range::*number) const;
    // The control the object belongs to, with `part` set to which part it is
    // (TWinControl::AccessibleSelf for the control itself); null once it is gone.
    virtual TWinControl* LibraryControl(int& part) const = 0;
};
