#pragma once

// The window system seen from the class library: everything the portable core asks of a back end.
// The core owns this interface; a back end (Qt, or a test double) implements it and is installed with
// SetBackend() before any window is made.

#include "ITextRasterizer.h"
#include "SysUtils.h"
#include "TAccessibleChange.h"
#include "TPlatformMetrics.h"
#include "Types.h"

class TWinControl;

// Text and screen metrics come from the ITextRasterizer part: the back end is the rasteriser of every
// canvas the library makes for its controls.
class IBackend : public ITextRasterizer {
public:
    ~IBackend() override = default;

    // Native windows, one per windowed control. The parent's window exists before a child's.
    virtual void CreateWindow(TWinControl& control) = 0;
    virtual void DestroyWindow(TWinControl& control) = 0;
    // Moves and sizes the window to the control's current bounds.
    virtual void SetWindowBounds(TWinControl& control) = 0;
    virtual void SetWindowVisible(TWinControl& control, bool visible) = 0;
    // Re-reads the control's other visible state: caption, tabs, scroll bar, options.
    virtual void UpdateWindowState(TWinControl& control) = 0;
    // Asks for a repaint of part of the control's client area.
    virtual void InvalidateRect(TWinControl& control, const TRect& clientRect) = 0;
    // Moves the client area's contents by (dx, dy), and a scrolling control's scroll bar with them,
    // repainting only what that exposes.
    virtual void ScrollWindow(TWinControl& control, int dx, int dy) = 0;
    virtual void SetFocus(TWinControl& control) = 0;

    // The message loop.
    virtual void RunMessageLoop() = 0;
    virtual void QuitMessageLoop() = 0;

    // A modal error box with an OK button and an error icon.
    virtual void ShowErrorBox(const String& title, const String& message) = 0;
    virtual String ExecutablePath() = 0;
    // The characters that separate directories in a path, such as ExecutablePath's.
    virtual String PathSeparators() = 0;
    // The sizes of what the window system draws itself: frames, captions, borders, scroll bars.
    virtual TPlatformMetrics Metrics() = 0;

    // Tells assistive technology that an accessible object changed (TWinControl::Accessible): the
    // control itself (TWinControl::AccessibleSelf) or one of its parts. Called only for a control
    // with a window.
    virtual void AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) = 0;
};

// The installed back end; raises EInvalidOperation when there is none.
IBackend& Backend();
bool HasBackend();
void SetBackend(IBackend* backend);
// The installed back end's metrics; the design's own without a back end.
TPlatformMetrics PlatformMetrics();
// The installed back end's resolution in pixels per inch; the design's 96 without a back end.
int ScreenPixelsPerInch();
