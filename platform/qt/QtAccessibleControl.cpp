/*
 * Answers Qt's questions about a control's window from two sources: Object() reads the library
 * afresh at each call, and QAccessibleWidget supplies the rest. Children form one index space,
 * parts first and child windows after, and childCount, child and indexOfChild must agree on it.
 * Interfaces of parts without a widget are made on demand, held by Qt's cache under the ids in
 * parts_, and come back as the same pointer each time, which indexOfChild relies on.
 */
#include "QtAccessibleControl.h"

#include "CallCore.h"
#include "QtAccessibility.h"
#include "QtAccessiblePart.h"
#include "QtControlWidget.h"
#include "TWinControl.h"

namespace {
constexpr int kSelf = TWinControl::AccessibleSelf;
}

QtAccessibleControl::QtAccessibleControl(QtControlWidget& widget) : QAccessibleWidget(&widget) {}

QtAccessibleControl::~QtAccessibleControl() {
    // The registered interfaces live in Qt's cache, and deleting by id frees them. Parts drawn by
    // a widget of their own are not in parts_.
    for (const auto& [part, id] : parts_)
        QAccessible::deleteAccessibleInterface(id);
}

TWinControl* QtAccessibleControl::LibraryControl(int& part) const {
    part = kSelf;
    return &Widget().Control();
}

QtControlWidget& QtAccessibleControl::Widget() const {
    // The cast holds because the constructor accepts nothing but a QtControlWidget.
    return *static_cast<QtControlWidget*>(widget());
}

std::vector<QtControlWidget*> QtAccessibleControl::ChildControls() const {
    std::vector<QtControlWidget*> children;
    // Looks at direct children of the client widget, where CreateWindow puts child windows; other
    // Qt widgets found there fail the cast and are skipped.
    for (QObject* object : Widget().ClientWidget()->children())
        if (auto* child = dynamic_cast<QtControlWidget*>(object))
            children.push_back(child);
    return children;
}

QAccessible::Role QtAccessibleControl::role() const {
    return QtAccessibility::Role(Object().Role);
}

QAccessible::State QtAccessibleControl::state() const {
    return QtAccessibility::State(Object(), QAccessibleWidget::state());
}

QString QtAccessibleControl::text(QAccessible::Text t) const {
    if (std::optional<QString> text = QtAccessibility::Text(Object(), t))
        return *text;
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* QtAccessibleControl::focusChild() const {
    const TWinControl& control = Widget().Control();
    int focusPart = kSelf;
    // The part is asked for only while the control has the focus; kSelf, which also stands if the
    // call fails, leaves the answer to Qt.
    CallCore([&] { focusPart = control.Focused() ? control.AccessibleFocusPart() : kSelf; });
    if (focusPart != kSelf)
        return Part(focusPart);
    return QAccessibleWidget::focusChild();
}

int QtAccessibleControl::childCount() const {
    return QtAccessibility::PartCount(Widget().Control()) + static_cast<int>(ChildControls().size());
}

QAccessibleInterface* QtAccessibleControl::child(int index) const {
    const int parts = QtAccessibility::PartCount(Widget().Control());
    if (index < 0)
        return nullptr;
    if (index < parts)
        return Part(index);
    const std::vector<QtControlWidget*> children = ChildControls();
    // With 3 parts, index 4 gives at = 1, the second child window; an index past the last window
    // gives null.
    const auto at = static_cast<std::size_t>(index - parts);
    return at < children.size() ? QAccessible::queryAccessibleInterface(children[at]) : nullptr;
}

int QtAccessibleControl::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr)
        return -1;
    const int parts = QtAccessibility::PartCount(Widget().Control());
    for (int part = 0; part < parts; ++part)
        if (Part(part) == child)
            return part;
    const std::vector<QtControlWidget*> children = ChildControls();
    // Windows are compared by the object behind the interface, and their position is shifted by
    // the parts: the second window after 3 parts is child 4.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (child->object() == children[i])
            return parts + static_cast<int>(i);
    return -1;
}

QAccessibleInterface* QtAccessibleControl::Part(int part) const {
    if (part < 0 || part >= QtAccessibility::PartCount(Widget().Control()))
        return nullptr;
    if (QWidget* partWidget = Widget().AccessiblePartWidget(part))
        return QAccessible::queryAccessibleInterface(partWidget);
    auto found = parts_.find(part);
    if (found == parts_.end())
        found =
            parts_
                .emplace(part, QAccessible::registerAccessibleInterface(new QtAccessiblePart(Widget(), part)))
                .first;
    return QAccessible::accessibleInterface(found->second);
}

void* QtAccessibleControl::interface_cast(QAccessible::InterfaceType type) {
    // Offered only while the object has a value, so Qt does not treat a control without one as
    // adjustable.
    if (type == QAccessible::ValueInterface && Object().Value)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}
