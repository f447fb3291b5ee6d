/*
 * Carries the class library's window requests to the Win32 API and brings wheel turns and Tab
 * presses back to it. The shared state is a map from each control to its native window:
 * CreateWindow adds the entry, DestroyWindow removes it, and the requests in between find their
 * window there and do nothing when there is none. The message loop offers each message to the
 * focus navigation before it is translated and dispatched. Wheel turns and Tab presses enter the
 * library through CallCore.
 */
#include "Win32Api.h"

#include "Win32Backend.h"

#include <algorithm>
#include <cstdint>

#include "CallCore.h"
#include "Exception.h"
#include "TCustomForm.h"
#include "TDBGrid.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TScrollBox.h"
#include "Win32Convert.h"
#include "Win32Dpi.h"
#include "Win32FormWindow.h"
#include "Win32GridWindow.h"
#include "Win32PageControlWindow.h"
#include "Win32PanelWindow.h"
#include "Win32ScrollBoxWindow.h"
#include "Win32Window.h"
#include "WindowOrder.h"

namespace {
// The casts are unchecked, so a control must report a WindowKind that matches its real class. A
// kind without its own case falls through to the plain Win32Window at the end.
std::unique_ptr<Win32Window> MakeWindow(Win32Backend& backend, TWinControl& control) {
    switch (control.WindowKind()) {
        case TWindowKind::Form:
            return std::make_unique<Win32FormWindow>(backend, static_cast<TCustomForm&>(control));
        case TWindowKind::PageControl:
            return std::make_unique<Win32PageControlWindow>(backend, static_cast<TPageControl&>(control));
        case TWindowKind::Panel:
            return std::make_unique<Win32PanelWindow>(backend, static_cast<TPanel&>(control));
        case TWindowKind::Grid:
            return std::make_unique<Win32GridWindow>(backend, static_cast<TDBGrid&>(control));
        case TWindowKind::ScrollBox:
            return std::make_unique<Win32ScrollBoxWindow>(backend, static_cast<TScrollBox&>(control));
        case TWindowKind::Plain:
            break;
    }
    return std::make_unique<Win32Window>(backend, control);
}

TShiftState WheelShift(WPARAM wParam) {
    const WORD keys = GET_KEYSTATE_WPARAM(wParam);
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift << TShiftFlag::ssShift;
    // The wheel message's key state has bits for Shift, Ctrl and the mouse buttons but none for
    // Alt, so Alt comes from the keyboard state. A negative result means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        shift << TShiftFlag::ssAlt;
    if (keys & MK_CONTROL)
        shift << TShiftFlag::ssCtrl;
    if (keys & MK_LBUTTON)
        shift << TShiftFlag::ssLeft;
    if (keys & MK_RBUTTON)
        shift << TShiftFlag::ssRight;
    if (keys & MK_MBUTTON)
        shift << TShiftFlag::ssMiddle;
    return shift;
}

}  // namespace

Win32Backend::Win32Backend() {
    // S_FALSE, the answer when COM was already set up on this thread, counts as success too and
    // needs its own CoUninitialize. A failure must not be balanced, which is why the result is
    // kept for the destructor.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    // The window class has to exist before the first CreateWindow call.
    Win32Window::RegisterClass(GetModuleHandleW(nullptr));
    metrics_ = Win32Dpi::Metrics(Win32Dpi::System(), Win32FormWindow::FormStyle);
}

// Replaces only the stored metrics; no window is resized or told from here.
void Win32Backend::SetResolution(UINT dpi) {
    metrics_ = Win32Dpi::Metrics(dpi, Win32FormWindow::FormStyle);
}

Win32Backend::~Win32Backend() {
    // Windows still open when the back end goes: children before their parents, as the class
    // library takes them down.
    std::vector<const TWinControl*> controls;
    // The keys are copied out first, because erasing from the map while iterating over it would
    // invalidate the iterator.
    for (const auto& entry : windows_)
        controls.push_back(entry.first);
    // Erasing one key at a time fixes the order of destruction; the unordered map left to itself
    // would destroy the windows in no defined order.
    for (const TWinControl* control : ChildrenFirst(std::move(controls)))
        windows_.erase(control);
    if (comInitialized_)
        CoUninitialize();
}

Win32Window* Win32Backend::WindowOf(const TWinControl& control) const {
    auto found = windows_.find(&control);
    return found != windows_.end() ? found->second.get() : nullptr;
}

HWND Win32Backend::HandleOf(const TWinControl& control) const {
    Win32Window* window = WindowOf(control);
    return window != nullptr ? window->Handle() : nullptr;
}

// Gives the control a native window inside its parent's, or a top-level one when it has no parent.
// The parent's window must already exist, otherwise this throws and nothing is stored.
void Win32Backend::CreateWindow(TWinControl& control) {
    HWND parent = nullptr;
    if (control.Parent() != nullptr) {
        parent = HandleOf(*control.Parent());
        if (parent == nullptr)
            throw EInvalidOperation("The parent of " + control.Name() + " has no window");
    }
    std::unique_ptr<Win32Window> window = MakeWindow(*this, control);
    window->Create(parent);
    // The entry is made only once Create has returned, so an exception leaves no half-made window
    // in the map. Until then WindowOf answers null for this control, also to code that runs during
    // Create.
    windows_[&control] = std::move(window);
}

void Win32Backend::DestroyWindow(TWinControl& control) {
    windows_.erase(&control);
}

void Win32Backend::SetWindowBounds(TWinControl& control) {
    if (Win32Window* window = WindowOf(control))
        window->ApplyBounds();
}

void Win32Backend::SetWindowVisible(TWinControl& control, bool visible) {
    Win32Window* window = WindowOf(control);
    if (window == nullptr)
        return;
    const bool topLevel = control.Parent() == nullptr;
    // A child is shown with SW_SHOWNA so that it does not take the activation away from the
    // current window; a top-level window is meant to take it.
    ShowWindow(window->Handle(), !visible ? SW_HIDE : topLevel ? SW_SHOW : SW_SHOWNA);
    if (visible && topLevel)
        SetForegroundWindow(window->Handle());
}

void Win32Backend::UpdateWindowState(TWinControl& control) {
    if (Win32Window* window = WindowOf(control))
        window->UpdateState();
}

void Win32Backend::InvalidateRect(TWinControl& control, const TRect& clientRect) {
    if (HWND handle = HandleOf(control)) {
        // The rectangle is in client coordinates. FALSE keeps the background from being erased
        // before the repaint.
        const RECT rect = ToRect(clientRect);
        ::InvalidateRect(handle, &rect, FALSE);
    }
}

void Win32Backend::ScrollWindow(TWinControl& control, int dx, int dy) {
    if (Win32Window* window = WindowOf(control))
        window->ScrollContents(dx, dy);
}

void Win32Backend::SetFocus(TWinControl& control) {
    if (HWND handle = HandleOf(control))
        ::SetFocus(handle);
}

void Win32Backend::DeliverWheel(TControl& target, UINT message, WPARAM wParam, LPARAM lParam) {
    TCustomForm* form = GetParentForm(&target);
    if (form == nullptr)
        return;
    // A horizontal turn has no vertical movement: the form's entry point ignores it.
    const int delta = message == WM_MOUSEWHEEL ? GET_WHEEL_DELTA_WPARAM(wParam) : 0;
    // The position is in screen coordinates and signed: on a monitor left of the primary one, x =
    // -100 arrives as the word 65436, and the cast to short turns it back into -100. Without the
    // cast the point would land far to the right.
    const TPoint where{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const TShiftState shift = WheelShift(wParam);
    // The message's time lets the form tell a pause between turns from one fast turn.
    const auto time = static_cast<std::uint32_t>(GetMessageTime());
    CallCore([&] { form->WindowMouseWheel(shift, delta, where, time); });
}

// Tells accessibility clients what changed. The library counts parts from 0 while CHILDID_SELF is
// itself 0, so part 0 is reported as child 1 and part 2 as child 3; without the shift the first
// part would be taken for the control.
void Win32Backend::AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) {
    const HWND handle = HandleOf(control);
    if (handle == nullptr)
        return;
    DWORD event = EVENT_OBJECT_FOCUS;
    switch (change) {
        case TAccessibleChange::Focus:
            event = EVENT_OBJECT_FOCUS;
            break;
        case TAccessibleChange::Name:
            event = EVENT_OBJECT_NAMECHANGE;
            break;
        case TAccessibleChange::Description:
            event = EVENT_OBJECT_DESCRIPTIONCHANGE;
            break;
        case TAccessibleChange::Value:
            event = EVENT_OBJECT_VALUECHANGE;
            break;
    }
    // Parts are the client object's children 1, 2, ... (Win32Accessible).
    NotifyWinEvent(event, handle, OBJID_CLIENT,
                   part == TWinControl::AccessibleSelf ? CHILDID_SELF : part + 1);
}

// Turns Tab into a step to the form's next control, or the previous one with Shift held. True
// means the key is used up and must not be dispatched as well.
bool Win32Backend::HandleNavigationKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
        return false;
    // Messages also arrive for windows that are not ours; those keep their Tab.
    Win32Window* window = Win32Window::FromHandle(message.hwnd);
    if (window == nullptr)
        return false;
    TCustomForm* form = GetParentForm(&window->Control());
    if (form == nullptr)
        return false;
    const bool forward = GetKeyState(VK_SHIFT) >= 0;
    CallCore([&] { form->SelectNext(forward); });
    return true;
}

void Win32Backend::RunMessageLoop() {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error. Comparing with > 0 ends the loop on
    // both, where a plain truth test would keep spinning on -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchLoopMessage(message);
}

void Win32Backend::DispatchLoopMessage(const MSG& message) {
    // Returning before TranslateMessage also means that a handled Tab produces no WM_CHAR.
    if (HandleNavigationKey(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32Backend::QuitMessageLoop() {
    // Does not stop the loop at once: WM_QUIT is delivered after the messages already posted to
    // the queue.
    PostQuitMessage(0);
}

TTextMetric Win32Backend::TextMetrics(const TFontDesc& font) {
    return fonts_.Metrics(font);
}

TGlyph Win32Backend::RasterizeGlyph(const TFontDesc& font, char32_t codePoint) {
    return fonts_.Rasterize(font, codePoint);
}

void Win32Backend::ShowErrorBox(const String& title, const String& message) {
    // GetActiveWindow is null when no window of this thread is active; the box then opens without
    // an owner.
    MessageBoxW(GetActiveWindow(), Widen(message).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR);
}

String Win32Backend::PathSeparators() {
    // Windows paths take either; GetModuleFileNameW gives backslashes.
    return "\\/";
}

String Win32Backend::ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut off and the returned length equals the buffer size, so
        // only a smaller length proves the path complete. A path of 300 characters returns 260 at
        // first, the buffer doubles to 520, and the second call returns 300.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}
