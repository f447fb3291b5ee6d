#pragma once

#include "Win32Api.h"

class TWinControl;
class Win32Backend;

// The native window of one windowed control. Our own window class paints the control's background and
// its graphic children; a control shown by a system control (the tab control) subclasses that window
// instead. Every message passes through one dispatch point, which keeps exceptions inside and routes
// the wheel, focus and clicks to the class library before anything else sees them. Our own windows
// answer assistive technology with the library's accessible objects (Win32Accessible); a system control
// keeps the system's.
class Win32Window {
public:
    Win32Window(Win32Backend& backend, TWinControl& control);
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Makes the native window as a child of `parent` (null for a top-level window).
    void Create(HWND parent);

    HWND Handle() const { return handle_; }
    TWinControl& Control() const { return control_; }
    // The window object of one of our windows; null for any other window.
    static Win32Window* FromHandle(HWND handle);

    // Moves and sizes the window to the control's bounds (in its parent's client area).
    virtual void ApplyBounds();
    // Re-reads the control's other visible state.
    virtual void UpdateState();
    // Moves the client area's content, repainting only what that exposes.
    virtual void ScrollContents(int dx, int dy);
    // A notification this window sent to its parent (WM_NOTIFY).
    virtual void Notified(const NMHDR&) {}
    // Where a part of the control (TWinControl::Accessible) shows, in screen coordinates; false when
    // it does not show.
    virtual bool AccessiblePartLocation(int, RECT&) const { return false; }

    static const wchar_t* const ClassName;
    static void RegisterClass(HINSTANCE instance);
    // The program's icon at `width` x `height`; null when the executable has none.
    static HICON ProgramIcon(HINSTANCE instance, int width, int height);

protected:
    // A system window class to create and subclass instead of our own; null for our own.
    virtual const wchar_t* SystemClass() const { return nullptr; }
    virtual DWORD Style() const;
    virtual DWORD ExStyle() const { return 0; }
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window would do without us: the system class's procedure, or DefWindowProc.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints part of the client area; by default the control's colour and its pictures.
    virtual void Paint(HDC dc, const RECT& exposed);
    void PaintClient(HDC dc, const RECT& exposed);

    Win32Backend& backend_;
    TWinControl& control_;

private:
    static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void FocusForClick();

    HWND handle_ = nullptr;
    bool subclassed_ = false;
};
