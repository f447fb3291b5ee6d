#pragma once

#include "Win32Api.h"

#include <memory>
#include <unordered_map>

#include "IBackend.h"
#include "Win32Fonts.h"

class TControl;
class Win32Window;

// The class library's window system on the Win32 API: one native window per windowed control, made
// parent first, the message loop, GDI text and the error box.
class Win32Backend : public IBackend {
public:
    Win32Backend();
    ~Win32Backend() override;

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
    // The system's sizes at the resolution of the form's window: the system's when the back end is
    // made, another when the window moves to a monitor of another (SetResolution).
    TPlatformMetrics Metrics() override { return metrics_; }
    void SetResolution(UINT dpi);
    // NotifyWinEvent for the control's client object (OBJID_CLIENT), a part by its child id.
    void AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) override;

    // The window showing a control; null when it has none.
    Win32Window* WindowOf(const TWinControl& control) const;
    HWND HandleOf(const TWinControl& control) const;
    Win32Fonts& Fonts() { return fonts_; }

    // Hands a wheel message that reached `target`'s window to its form's one routing point.
    void DeliverWheel(TControl& target, UINT message, WPARAM wParam, LPARAM lParam);
    // Handles the keys that move the focus between controls; true when `message` was one of them.
    bool HandleNavigationKey(const MSG& message);
    // One message of the message loop: the form's Tab first, then the window's own procedure.
    void DispatchLoopMessage(const MSG& message);

private:
    std::unordered_map<const TWinControl*, std::unique_ptr<Win32Window>> windows_;
    Win32Fonts fonts_;
    TPlatformMetrics metrics_;
    // COM, which carries our windows' accessible objects to other processes (LresultFromObject).
    bool comInitialized_ = false;
};
