#pragma once

#include <QWidget>

#include "QtBitmapPainter.h"

class TWinControl;

// The Qt window of a windowed control. Geometry and state come from the control; this widget only
// shows them, paints the control's graphic children (such as images) from their bitmaps, and reports
// what the user does back to the control.
class QtControlWidget : public QWidget {
    // A class of its own for Qt's accessibility, which asks its factories by class (QtAccessibility).
    Q_OBJECT

public:
    QtControlWidget(TWinControl& control, QWidget* parent);

    TWinControl& Control() const { return control_; }

    // Where the control's children live: the client area.
    virtual QWidget* ClientWidget() { return this; }
    // Re-reads caption, fonts and other state from the control.
    virtual void UpdateState();
    // Lays out the widget's own parts (tab bar, scroll bar, viewport) after a size change.
    virtual void UpdateLayout() {}
    // Moves the client area's contents by (dx, dy).
    virtual void ScrollContents(int dx, int dy);

    // The widget that shows the control to assistive technology: this one, unless a Qt widget inside
    // it does (the grid's table), which then carries the control's name and description; null while
    // that widget is being made.
    virtual QWidget* AccessibleWidget() { return this; }
    // Where a part of the control (TWinControl::Accessible) is drawn, in this widget's coordinates,
    // and the Qt widget that draws it, if one does (its interface is then the part's).
    virtual QRect AccessiblePartRect(int) const { return {}; }
    virtual QWidget* AccessiblePartWidget(int) const { return nullptr; }

    // The control behind a widget, searching up from it; null outside any control's window.
    static QtControlWidget* Find(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Hands the keys the class library knows to the control as WM_KEYDOWN, as the window system does
    // with the focused window's key presses.
    void keyPressEvent(QKeyEvent* event) override;
    // Paints the background and the graphic children of the control onto `surface`.
    void PaintClient(QWidget& surface, QPaintEvent& event);

private:
    TWinControl& control_;
    QtBitmapPainter bitmapPainter_;
};
