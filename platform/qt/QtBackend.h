#pragma once

#include <QFont>
#include <QObject>
#include <memory>
#include <unordered_map>

#include "IBackend.h"

class QtControlWidget;
class QtWheelRouter;

// The class library's window system on Qt 6 Widgets. Requires a QApplication.
class QtBackend : public IBackend {
public:
    QtBackend();
    ~QtBackend() override;

    void CreateWindow(TWinControl& control) override;
    void DestroyWindow(TWinControl& control) override;
    void SetWindowBounds(TWinControl& control) override;
    void SetWindowVisible(TWinControl& control, bool visible) override;
    void UpdateWindowState(TWinControl& control) override;
    void InvalidateRect(TWinControl& control, const TRect& clientRect) override;
    void ScrollWindow(TWinControl& control, int dx, int dy) override;
    void SetFocus(TWinControl& control) override;

    void RunMessageLoop() override;
    void QuitMessageLoop() override;

    TTextMetric TextMetrics(const TFontDesc& font) override;
    TGlyph RasterizeGlyph(const TFontDesc& font, char32_t codePoint) override;

    void ShowErrorBox(const String& title, const String& message) override;
    String ExecutablePath() override;
    String PathSeparators() override;
    // The screen's resolution as Qt reports it (X11: the desktop's Xft.dpi once Qt's own scaling is
    // off, see QtApplicationScope; 96 while Qt scales) and the design's sizes at that resolution: the
    // form's frame is our own (the window manager's decoration lies outside it), and the scroll box's
    // border and bar and the tab row are laid out by us, so Qt has no size of its own for any of them.
    TPlatformMetrics Metrics() override { return metrics_; }
    // Qt's accessibility events (QtAccessibility).
    void AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) override;

    // The widget showing a control; null when it has no window.
    QtControlWidget* WidgetOf(const TWinControl& control) const;

private:
    void FocusChanged(QWidget* now);

    std::unordered_map<const TWinControl*, QtControlWidget*> widgets_;
    std::unique_ptr<QtWheelRouter> wheelRouter_;
    std::unique_ptr<QObject> focusWatcher_;
    TPlatformMetrics metrics_;
};
