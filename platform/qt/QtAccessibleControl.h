#pragma once

#include <QAccessibleWidget>
#include <map>
#include <vector>

#include "QtAccessibleValue.h"

class QtControlWidget;
class TWinControl;

// The accessible interface of a control's window: role, name, description, value and focus are the
// class library's (QtAccessibility::Read); position, size and visibility are the widget's. Its
// children are first the control's parts (QtAccessiblePart), then the windows of its child controls;
// the widgets the back end draws the control with (tab bar, scroll bar, viewport) are not listed.
class QtAccessibleControl : public QAccessibleWidget, public QtAccessibleValue {
public:
    explicit QtAccessibleControl(QtControlWidget& widget);
    ~QtAccessibleControl() override;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The interface of one part, made on first use.
    QAccessibleInterface* Part(int part) const;

private:
    QtControlWidget& Widget() const;
    TWinControl* LibraryControl(int& part) const override;
    std::vector<QtControlWidget*> ChildControls() const;

    // Part interfaces, registered with Qt's cache and deleted with this interface.
    mutable std::map<int, QAccessible::Id> parts_;
};
