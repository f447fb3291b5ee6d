/*
 * Translates between the library's description of a control and Qt's accessibility, in both
 * directions. When Qt asks for an object's interface, the factory makes one for a control's window
 * or for the widget that draws a part; those interfaces come back here for Read, Role, Text and
 * State, which turn one snapshot into Qt's terms. When the library reports a change, Changed finds
 * the target through InterfaceOf and sends the matching event. Install and Remove bracket the time
 * in which Qt can call the factory.
 */
#include "QtAccessibility.h"

#include <QAccessibleEvent>
#include <QTimer>

#include "CallCore.h"
#include "QtAccessibleControl.h"
#include "QtAccessiblePart.h"
#include "QtControlWidget.h"
#include "QtConvert.h"
#include "TWinControl.h"

void QtAccessibility::Install() {
    QAccessible::installFactory(&QtAccessibility::Factory);
}

void QtAccessibility::Remove() {
    // Qt finds the factory to remove by its function pointer, so this must name the same function
    // as Install.
    QAccessible::removeFactory(&QtAccessibility::Factory);
}

QAccessibleInterface* QtAccessibility::Factory(const QString&, QObject* object) {
    // Asked for each class of the object from the most derived, ours first: our windows have an
    // interface of their own, unless another widget shows the control (the grid's table).
    // A widget that draws a part of its control (the scroll box's bar) is that part: what it tells
    // Qt of itself reaches assistive technology as the part's.
    auto* widget = dynamic_cast<QtControlWidget*>(object);
    if (widget == nullptr) {
        auto* partWidget = qobject_cast<QWidget*>(object);
        auto* owner =
            partWidget != nullptr ? dynamic_cast<QtControlWidget*>(partWidget->parentWidget()) : nullptr;
        // A null result leaves the object to Qt's other factories, so ordinary Qt widgets keep
        // their usual interfaces.
        if (owner == nullptr)
            return nullptr;
        // Parts are matched by widget identity, asking the owner for each part's widget in turn; a
        // child widget that draws no part is left to Qt as well.
        const int parts = PartCount(owner->Control());
        for (int part = 0; part < parts; ++part)
            if (owner->AccessiblePartWidget(part) == partWidget)
                return new QtAccessiblePart(*owner, part, partWidget);
        return nullptr;
    }
    if (widget->AccessibleWidget() != widget)
        return nullptr;
    return new QtAccessibleControl(*widget);
}

TAccessibleObject QtAccessibility::Read(const TWinControl& control, int part) {
    TAccessibleObject object;
    CallCore([&] { object = control.Accessible(part); });
    return object;
}

int QtAccessibility::PartCount(const TWinControl& control) {
    // Starts at zero so that a failed call reads as a control without parts, and loops over the
    // parts do nothing.
    int count = 0;
    CallCore([&] { count = control.AccessiblePartCount(); });
    return count;
}

QAccessible::Role QtAccessibility::Role(TAccessibleRole role) {
    switch (role) {
        case TAccessibleRole::Window:
            return QAccessible::Window;
        case TAccessibleRole::Pane:
            return QAccessible::Pane;
        case TAccessibleRole::PageTabList:
            return QAccessible::PageTabList;
        case TAccessibleRole::PageTab:
            return QAccessible::PageTab;
        case TAccessibleRole::Table:
            return QAccessible::Table;
        case TAccessibleRole::Chart:
            return QAccessible::Chart;
        case TAccessibleRole::ScrollBar:
            return QAccessible::ScrollBar;
    }
    return QAccessible::NoRole;
}

std::optional<QString> QtAccessibility::Text(const TAccessibleObject& object, QAccessible::Text t) {
    switch (t) {
        case QAccessible::Name:
            return ToQString(object.Name);
        case QAccessible::Description:
            return ToQString(object.Description);
        case QAccessible::Value:
            // An object without a value answers with an empty string, not nullopt, so the caller
            // does not fall back to Qt's own text.
            return object.Value ? ToQString(object.Value->Text) : QString();
        default:
            return std::nullopt;
    }
}

QAccessible::State QtAccessibility::State(const TAccessibleObject& object, QAccessible::State state) {
    state.focusable = object.Focusable;
    state.focused = object.Focused;
    state.selectable = object.Role == TAccessibleRole::PageTab;
    state.selected = object.Selected;
    // The flag is set here but not cleared: a widget Qt already marks invisible stays so even when
    // the library calls the object shown.
    if (!object.Shown)
        state.invisible = true;
    return state;
}

QAccessibleInterface* QtAccessibility::InterfaceOf(QtControlWidget& widget, int part) {
    QWidget* shownBy = widget.AccessibleWidget();
    QAccessibleInterface* control =
        shownBy != nullptr ? QAccessible::queryAccessibleInterface(shownBy) : nullptr;
    if (control == nullptr || part == TWinControl::AccessibleSelf)
        return control;
    // Parts are handed out by our own interface; where another widget shows the control the cast
    // fails, and the part has no interface.
    auto* ours = dynamic_cast<QtAccessibleControl*>(control);
    return ours != nullptr ? ours->Part(part) : nullptr;
}

void QtAccessibility::Changed(QtControlWidget& widget, int part, TAccessibleChange change) {
    if (!QAccessible::isActive())
        return;
    QWidget* shownBy = widget.AccessibleWidget();
    if (shownBy == nullptr)
        return;
    if (shownBy != &widget && part == TWinControl::AccessibleSelf &&
        (change == TAccessibleChange::Name || change == TAccessibleChange::Description)) {
        // A Qt widget of its own shows the control, and reads its texts from its properties; setting
        // them sends Qt's event.
        const TAccessibleObject object = Read(widget.Control(), part);
        // Compared first, so that a report with an unchanged text does not set the property again.
        if (change == TAccessibleChange::Name && shownBy->accessibleName() != ToQString(object.Name))
            shownBy->setAccessibleName(ToQString(object.Name));
        if (change == TAccessibleChange::Description &&
            shownBy->accessibleDescription() != ToQString(object.Description))
            shownBy->setAccessibleDescription(ToQString(object.Description));
        return;
    }
    if (change == TAccessibleChange::Focus) {
        // Qt tells of a widget's focus itself, after the library has heard of it: this goes after
        // that, so that the focused part is the last word.
        QTimer::singleShot(0, &widget, [&widget, part] {
            // Looked up when the timer fires, since the part may have gone by then. The widget is
            // the timer's context, so Qt drops the call if the widget is destroyed first.
            if (QAccessibleInterface* target = InterfaceOf(widget, part)) {
                QAccessibleEvent event(target, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        });
        return;
    }
    QAccessibleInterface* target = InterfaceOf(widget, part);
    if (target == nullptr)
        return;
    switch (change) {
        case TAccessibleChange::Value: {
            const TAccessibleObject object = Read(widget.Control(), part);
            // The event carries the value as read now, or 0 if the object has no value by this
            // time.
            QAccessibleValueChangeEvent event(target, object.Value ? object.Value->Current : 0);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TAccessibleChange::Name: {
            QAccessibleEvent event(target, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TAccessibleChange::Description: {
            QAccessibleEvent event(target, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
            break;
        }
        // Handled by the timer branch above, which has already returned.
        case TAccessibleChange::Focus:
            break;
    }
}
