#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include "QtAccessibleValue.h"

class QtControlWidget;
class TWinControl;

// The accessible interface of a part of a control that has no widget of its own (a page control's
// tab, a scroll box's bar): everything it says is the class library's, its place is where the
// control's widget draws it (QtControlWidget::AccessiblePartRect).
class QtAccessiblePart : public QAccessibleInterface, public QtAccessibleValue {
public:
    // `object` is the Qt widget that draws the part, if one does.
    QtAccessiblePart(QtControlWidget& widget, int part, QObject* object = nullptr);

    bool isValid() const override;
    QObject* object() const override { return object_; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    // Names and descriptions are the library's; assistive technology cannot set them.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    TWinControl* LibraryControl(int& part) const override;

    QPointer<QtControlWidget> widget_;
    int part_;
    QObject* object_;
};
