#include "Win32Api.h"

#include "Win32Window.h"

#include "CallCore.h"
#include "Exception.h"
#include "TApplication.h"
#include "TBitmap.h"
#include "TCustomForm.h"
#include "TWinControl.h"
#include "Win32Accessible.h"
#include "Win32Backend.h"
#include "Win32BitmapPainter.h"
#include "Win32Convert.h"
#include "Win32PaintScope.h"
#include "Win32Resources.h"
#include "Win32SavedDC.h"

const wchar_t* const Win32Window::ClassName = L"RuledChartControl";

namespace {
constexpr UINT_PTR kSubclassId = 1;
// Marks our windows, of our class or a system one, with their window object.
const wchar_t* const kWindowProperty = L"RuledChartWindow";
}  // namespace

HICON Win32Window::ProgramIcon(HINSTANCE instance, int width, int height) {
    // Shared: the system keeps one copy of each size however often it is asked for.
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(WIN32_PROGRAM_ICON), IMAGE_ICON, width,
                                         height, LR_DEFAULTCOLOR | LR_SHARED));
}

void Win32Window::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // The whole window is repainted when it is resized: bevels and frames sit on its edges.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &Win32Window::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A form's window shows them in its caption and on the taskbar; child windows never show them.
    wc.hIcon = ProgramIcon(instance, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    wc.hIconSm = ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    wc.lpszClassName = ClassName;
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EOutOfResources("Cannot register the window class");
}

Win32Window::Win32Window(Win32Backend& backend, TWinControl& control)
    : backend_(backend), control_(control) {}

Win32Window::~Win32Window() {
    if (handle_ == nullptr)
        return;
    // From here on the window's messages no longer reach this object.
    if (subclassed_)
        RemoveWindowSubclass(handle_, &Win32Window::SubclassProc, kSubclassId);
    else
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    RemovePropW(handle_, kWindowProperty);
    ::DestroyWindow(handle_);
}

DWORD Win32Window::Style() const {
    return WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void Win32Window::Create(HWND parent) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const wchar_t* system = SystemClass();
    HWND handle = CreateWindowExW(ExStyle(), system != nullptr ? system : ClassName, L"", Style(), 0, 0, 0, 0,
                                  parent, nullptr, instance, system != nullptr ? nullptr : this);
    if (handle == nullptr)
        throw EOutOfResources("Cannot create the window of " + control_.Name());
    handle_ = handle;
    SetPropW(handle, kWindowProperty, this);
    if (system != nullptr) {
        SetWindowSubclass(handle, &Win32Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
        subclassed_ = true;
    }
}

Win32Window* Win32Window::FromHandle(HWND handle) {
    if (handle == nullptr)
        return nullptr;
    return static_cast<Win32Window*>(GetPropW(handle, kWindowProperty));
}

LRESULT CALLBACK Win32Window::WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->handle_ = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (window == nullptr)
        return DefWindowProcW(handle, message, wParam, lParam);
    return window->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::SubclassProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
    return reinterpret_cast<Win32Window*>(data)->Dispatch(message, wParam, lParam);
}

LRESULT Win32Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        return HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException();
        return 0;
    }
}

LRESULT Win32Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (subclassed_)
        return DefSubclassProc(handle_, message, wParam, lParam);
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // The form's routing point decides; the system never scrolls anything itself.
            backend_.DeliverWheel(control_, message, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            if (TCustomForm* form = GetParentForm(&control_))
                CallCore([&] { form->WindowFocusedControl(&control_); });
            return Default(message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            FocusForClick();
            return Default(message, wParam, lParam);
        case WM_KEYDOWN: {
            // The control whose window has the focus has the key, used or not, as on any window; the
            // form's Tab is taken before dispatch (Win32Backend::HandleNavigationKey).
            const WPARAM key = wParam;
            CallCore([&] { control_.Perform(WM_KEYDOWN, key, 0); });
            return subclassed_ ? Default(message, wParam, lParam) : 0;
        }
        case WM_GETOBJECT:
            // Assistive technology asks for the client area's object: the library's, for our own
            // windows; a system control keeps the system's.
            if (!subclassed_ && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                if (Win32Accessible* object = Win32Accessible::Create(handle_)) {
                    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
                    object->Release();
                    return result;
                }
            }
            return Default(message, wParam, lParam);
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            if (Win32Window* source = FromHandle(header.hwndFrom))
                source->Notified(header);
            return Default(message, wParam, lParam);
        }
        default:
            break;
    }
    if (subclassed_)
        return Default(message, wParam, lParam);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_PAINT: {
            // The DC's state (selected objects, clipping) is put back before the paint ends, whatever
            // the painting did.
            const Win32PaintScope paint(handle_);
            if (paint.Dc() != nullptr) {
                const Win32SavedDC saved(paint.Dc());
                Paint(paint.Dc(), paint.Exposed());
            }
            return 0;
        }
        default:
            return Default(message, wParam, lParam);
    }
}

void Win32Window::FocusForClick() {
    // A click focuses the nearest control that takes the focus: the control itself, or the container
    // it sits in.
    for (TWinControl* c = &control_; c != nullptr; c = c->Parent()) {
        if (c->TabStop() && c->CanFocus()) {
            if (!c->Focused() || GetFocus() != backend_.HandleOf(*c))
                CallCore([&] { c->SetFocus(); });
            return;
        }
    }
}

void Win32Window::ApplyBounds() {
    const TWinControl* parent = control_.Parent();
    const TPoint scroll = parent != nullptr ? parent->ScrollOffset() : TPoint{};
    SetWindowPos(handle_, nullptr, control_.Left() + scroll.X, control_.Top() + scroll.Y, control_.Width(),
                 control_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::UpdateState() {
    ::InvalidateRect(handle_, nullptr, FALSE);
}

void Win32Window::ScrollContents(int dx, int dy) {
    // The strip the move exposes is painted now, not when the message queue next runs dry: during a
    // burst of scroll requests (a fast wheel) a WM_PAINT would wait behind all of them while each
    // move carried the unpainted strip further along, and the window would show the same strip over
    // and over until the burst was done.
    ScrollWindowEx(handle_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
    UpdateWindow(handle_);
}

void Win32Window::Paint(HDC dc, const RECT& exposed) {
    PaintClient(dc, exposed);
}

void Win32Window::PaintClient(HDC dc, const RECT& exposed) {
    // Pictures first, each then excluded, so the background never flashes under them.
    const Win32SavedDC saved(dc);
    for (const TWinControl::ShownPicture& picture : control_.Pictures()) {
        const TRect& bounds = picture.Bounds;
        PaintBitmap(dc, *picture.Bitmap, POINT{bounds.Left, bounds.Top}, exposed);
        ExcludeClipRect(dc, bounds.Left, bounds.Top, bounds.Left + picture.Bitmap->Width(),
                        bounds.Top + picture.Bitmap->Height());
    }
    HBRUSH brush = CreateSolidBrush(ToColorRef(control_.Color()));
    FillRect(dc, &exposed, brush);
    DeleteObject(brush);
}
