#pragma once

#include <QAccessible>
#include <optional>

#include "TAccessibleChange.h"
#include "TAccessibleObject.h"

class QString;
class QtControlWidget;
class TWinControl;

// Assistive technology on Qt: the class library's accessible objects (TWinControl::Accessible) shown
// as Qt accessible interfaces (QtAccessibleControl, QtAccessiblePart), made by a factory installed for
// the back end's lifetime, and its change reports sent as Qt's accessibility events. What an object
// says is read from the library through CallCore at the moment Qt asks.
class QtAccessibility {
public:
    static void Install();
    static void Remove();

    // The library's report of a change of the control `widget` shows, or of one of its parts.
    static void Changed(QtControlWidget& widget, int part, TAccessibleChange change);

    // The object as the library describes it now; a default object when that failed (the failure is
    // reported as a handler's would be).
    static TAccessibleObject Read(const TWinControl& control, int part);
    static int PartCount(const TWinControl& control);
    static QAccessible::Role Role(TAccessibleRole role);
    // The object's text of kind `t`, for the kinds the library gives (name, description, value).
    static std::optional<QString> Text(const TAccessibleObject& object, QAccessible::Text t);
    // The object's state over `state`, what Qt knows of its widget.
    static QAccessible::State State(const TAccessibleObject& object, QAccessible::State state);
    // The interface of a control's window or of a part of it; null when there is none.
    static QAccessibleInterface* InterfaceOf(QtControlWidget& widget, int part);

private:
    static QAccessibleInterface* Factory(const QString& key, QObject* object);
};
