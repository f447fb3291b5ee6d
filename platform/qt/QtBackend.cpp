/*
 * Carries out the library's window requests with Qt widgets and passes Qt's focus changes back.
 * CreateWindow enters a widget for each control in widgets_, and the other window calls look it up
 * there; those for a control without a widget do nothing. A parent's window must exist before its
 * children's, and must go after them. Focus travels from Qt's signal through FocusChanged to the
 * form. The rest stands apart from the widgets: screen metrics, the message loop, font measuring,
 * glyph masks, the error box and the program's path.
 */
#include "QtBackend.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

#include "CallCore.h"
#include "QtAccessibility.h"
#include "QtControlWidget.h"
#include "QtConvert.h"
#include "QtFormWindow.h"
#include "QtGridWidget.h"
#include "QtPageControlWidget.h"
#include "QtPanelWidget.h"
#include "QtScrollBoxWidget.h"
#include "QtWheelRouter.h"
#include "SysUtils.h"
#include "TCustomForm.h"
#include "TDBGrid.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TScrollBox.h"
#include "WindowOrder.h"

namespace {
// The screen's resolution in whole pixels per inch: what Qt gives as the primary screen's logical DPI.
int ScreenResolution() {
    // Without a screen, or with a resolution that rounds to 0 or less, the design's own resolution
    // is used, so that the scaling does not collapse to nothing.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int pixelsPerInch = screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 0;
    return pixelsPerInch > 0 ? pixelsPerInch : TPlatformMetrics{}.PixelsPerInch;
}

// The design's sizes scaled from its 96 pixels per inch to `pixelsPerInch`, rounded down as the
// forms' own scaling is.
TPlatformMetrics MetricsAt(int pixelsPerInch) {
    const TPlatformMetrics design;
    // At 144 pixels per inch, a design size of 16 becomes 16 * 144 / 96 = 24.
    const auto scaled = [&](int size) { return MulDiv(size, pixelsPerInch, design.PixelsPerInch); };
    TPlatformMetrics metrics;
    metrics.PixelsPerInch = pixelsPerInch;
    metrics.FrameWidth = scaled(design.FrameWidth);
    metrics.CaptionHeight = scaled(design.CaptionHeight);
    metrics.ScrollBoxBorder = scaled(design.ScrollBoxBorder);
    metrics.ScrollBarWidth = scaled(design.ScrollBarWidth);
    metrics.TabPadding = scaled(design.TabPadding);
    return metrics;
}
}  // namespace

QtBackend::QtBackend()
    : wheelRouter_(std::make_unique<QtWheelRouter>()),
      focusWatcher_(std::make_unique<QObject>()),
      metrics_(MetricsAt(ScreenResolution())) {
    // The application object must already exist here: the filter and the focus connection both
    // hang on it, and the metrics read its screen.
    qApp->installEventFilter(wheelRouter_.get());
    QtAccessibility::Install();
    // The watcher is the connection's context object: Qt cuts the connection when the watcher is
    // destroyed, so the captured `this` is not called through it afterwards.
    QObject::connect(qApp, &QApplication::focusChanged, focusWatcher_.get(),
                     [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(wheelRouter_.get());
    QtAccessibility::Remove();
    // Windows still open when the back end goes (the class library takes them down itself
    // otherwise): children first, since a Qt widget takes its child widgets with it.
    std::vector<const TWinControl*> controls;
    // The keys are copied out for sorting. ChildrenFirst walks their Parent() links, so the
    // controls themselves must still be alive at this point.
    for (const auto& entry : widgets_)
        controls.push_back(entry.first);
    // Deleting a parent first would leave the children's entries pointing at widgets Qt had
    // already deleted, and the loop would delete them again.
    for (const TWinControl* control : ChildrenFirst(std::move(controls)))
        delete widgets_.at(control);
}

QtControlWidget* QtBackend::WidgetOf(const TWinControl& control) const {
    auto found = widgets_.find(&control);
    return found != widgets_.end() ? found->second : nullptr;
}

void QtBackend::CreateWindow(TWinControl& control) {
    QWidget* parent = nullptr;
    if (control.Parent() != nullptr) {
        QtControlWidget* parentWidget = WidgetOf(*control.Parent());
        // Stops here rather than make the child a stray top-level window, which is what a Qt
        // widget with a null parent is.
        if (parentWidget == nullptr)
            throw EInvalidOperation("The parent of " + control.Name() + " has no window");
        // Children go inside the client widget, which may be an inner widget of the parent;
        // ChildControls in the accessibility code looks for them in the same place.
        parent = parentWidget->ClientWidget();
    }
    QtControlWidget* widget = nullptr;
    // The kind alone decides the static casts below, so a control must report the kind that
    // matches its class; a wrong one would be undefined behaviour.
    switch (control.WindowKind()) {
        case TWindowKind::Form:
            // A form's window is made without the parent found above.
            widget = new QtFormWindow(static_cast<TCustomForm&>(control));
            break;
        case TWindowKind::PageControl:
            widget = new QtPageControlWidget(static_cast<TPageControl&>(control), parent);
            break;
        case TWindowKind::Panel:
            widget = new QtPanelWidget(static_cast<TPanel&>(control), parent);
            break;
        case TWindowKind::Grid:
            widget = new QtGridWidget(static_cast<TDBGrid&>(control), parent);
            break;
        case TWindowKind::ScrollBox:
            widget = new QtScrollBoxWidget(static_cast<TScrollBox&>(control), parent);
            break;
        case TWindowKind::Plain:
            widget = new QtControlWidget(control, parent);
            break;
    }
    widget->setObjectName(ToQString(control.Name()));
    widgets_[&control] = widget;
}

void QtBackend::DestroyWindow(TWinControl& control) {
    auto found = widgets_.find(&control);
    if (found == widgets_.end())
        return;
    QtControlWidget* widget = found->second;
    // The entry goes before the widget does, so that calls arriving while the widget is being
    // deleted find no window instead of a half-destroyed one. Child windows must have been
    // destroyed earlier, since Qt deletes their widgets along with this one and their entries
    // would dangle.
    widgets_.erase(found);
    delete widget;
}

void QtBackend::SetWindowBounds(TWinControl& control) {
    QtControlWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return;
    // A form places its own window; the scroll offset and parent coordinates below apply to
    // controls inside another one.
    if (auto* window = dynamic_cast<QtFormWindow*>(widget)) {
        window->ApplyBounds();
        return;
    }
    // Positions are kept unscrolled, and the parent's offset is added on the way to Qt: Left 10
    // with an offset of -40 puts the widget at x = -30.
    const TPoint scroll = control.Parent() != nullptr ? control.Parent()->ScrollOffset() : TPoint{};
    widget->setGeometry(control.Left() + scroll.X, control.Top() + scroll.Y, control.Width(),
                        control.Height());
}

void QtBackend::SetWindowVisible(TWinControl& control, bool visible) {
    QtControlWidget* widget = WidgetOf(control);
    if (widget == nullptr)
        return;
    widget->setVisible(visible);
    // Only top-level windows are brought to the front and activated; showing a child control must
    // not disturb the order of windows or the focus.
    if (visible && widget->isWindow()) {
        widget->raise();
        widget->activateWindow();
    }
}

void QtBackend::UpdateWindowState(TWinControl& control) {
    if (QtControlWidget* widget = WidgetOf(control))
        widget->UpdateState();
}

void QtBackend::InvalidateRect(TWinControl& control, const TRect& clientRect) {
    // The rectangle is relative to the client widget, so the update goes there and not to the
    // outer widget. Qt paints it later, from the message loop.
    if (QtControlWidget* widget = WidgetOf(control))
        widget->ClientWidget()->update(ToQRect(clientRect));
}

void QtBackend::ScrollWindow(TWinControl& control, int dx, int dy) {
    if (QtControlWidget* widget = WidgetOf(control))
        widget->ScrollContents(dx, dy);
}

void QtBackend::SetFocus(TWinControl& control) {
    if (QtControlWidget* widget = WidgetOf(control))
        widget->setFocus(Qt::OtherFocusReason);
}

void QtBackend::FocusChanged(QWidget* now) {
    // Focus that belongs to no control's widget is ignored, and so is a control that is in no
    // form; the form then keeps what it last heard.
    QtControlWidget* widget = QtControlWidget::Find(now);
    if (widget == nullptr)
        return;
    TCustomForm* form = GetParentForm(&widget->Control());
    if (form == nullptr)
        return;
    CallCore([&] { form->WindowFocusedControl(&widget->Control()); });
}

void QtBackend::AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) {
    if (QtControlWidget* widget = WidgetOf(control))
        QtAccessibility::Changed(*widget, part, change);
}

void QtBackend::RunMessageLoop() {
    QApplication::exec();
}

void QtBackend::QuitMessageLoop() {
    // Makes the exec() in RunMessageLoop return; it does not end the process by itself.
    QCoreApplication::exit(0);
}

TTextMetric QtBackend::TextMetrics(const TFontDesc& font) {
    const QFontMetrics metrics(ToQFont(font));
    return {metrics.height(), metrics.ascent()};
}

TGlyph QtBackend::RasterizeGlyph(const TFontDesc& font, char32_t codePoint) {
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    const QString text = QString::fromUcs4(&codePoint, 1);
    TGlyph glyph;
    glyph.Advance = metrics.horizontalAdvance(text);
    // The ink may overhang the cell; the mask covers both.
    const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent());
    const QRect cell(0, 0, glyph.Advance, metrics.height());
    const QRect area = ink.united(cell);
    // The origin is where the mask starts relative to the cell. With an advance of 7 and ink 6
    // wide starting at -1, the area runs from -1 to 6: OriginX is -1 and Width is 8.
    glyph.OriginX = area.left();
    glyph.OriginY = area.top();
    glyph.Width = area.width();
    glyph.Height = area.height();
    // A glyph with no area keeps its advance and an empty mask; an image of that size could not be
    // painted on.
    if (glyph.Width <= 0 || glyph.Height <= 0)
        return glyph;

    QImage image(glyph.Width, glyph.Height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the mask is read from their alpha, so they must
    // start transparent.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        // Shifts the text by the area's corner so that overhanging ink lands inside the image:
        // with area.left() at -1 the text starts at x = 1. The y given is the baseline, not the
        // top.
        painter.drawText(-area.left(), metrics.ascent() - area.top(), text);
    }
    glyph.Mask.resize(static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Height));
    // The mask is stored row by row without padding, while image rows are fetched through
    // constScanLine. Coverage becomes on or off at the middle: alpha 127 gives 0 and 128 gives 1.
    for (int y = 0; y < glyph.Height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < glyph.Width; ++x)
            glyph.Mask[static_cast<std::size_t>(y) * glyph.Width + x] = qAlpha(row[x]) > 127 ? 1 : 0;
    }
    return glyph;
}

void QtBackend::ShowErrorBox(const String& title, const String& message) {
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(message), QMessageBox::Ok);
    // Messages carry names and values from the form description: what looks like markup is shown as
    // it is, never rendered.
    box.setTextFormat(Qt::PlainText);
    // Runs its own event loop and returns only when the box is closed.
    box.exec();
}

String QtBackend::ExecutablePath() {
    return QCoreApplication::applicationFilePath().toStdString();
}

String QtBackend::PathSeparators() {
    // Qt gives every path with "/", on every system.
    return "/";
}
