/*
 * Answers IAccessible calls for a control's window by combining two sources: the library's
 * description of the control and its parts, and the system's standard object for the window. Most
 * calls pass through ForControl, which finds the control and empties the results, and those with a
 * child id go on through ForChild, which resolves that id. Parts come first in the numbering and
 * the system's child windows follow, so ids are shifted on the way to the system's object and
 * shifted back in answers from accNavigate, accHitTest and get_accFocus.
 */
#include "Win32Api.h"

#include "Win32Accessible.h"

#include <cwchar>
#include <string>

#include "CallCore.h"
#include "TWinControl.h"
#include "Win32Convert.h"
#include "Win32Window.h"

namespace {
constexpr int kSelf = TWinControl::AccessibleSelf;

// A result as a call that answers nothing leaves it.
void Empty(long* result) {
    *result = 0;
}
void Empty(BSTR* result) {
    *result = nullptr;
}
void Empty(IDispatch** result) {
    *result = nullptr;
}
void Empty(VARIANT* result) {
    // Not VariantClear: the caller's VARIANT may hold garbage, which clearing would try to free.
    VariantInit(result);
}

// What a child id names: the control itself, one of its parts, or one of the child windows that the
// system's object lists after the parts (by the system's own id).
struct Target {
    enum Kind { Self, Part, Window } kind = Self;
    // Counted from 0, unlike child ids. It stays kSelf for the control itself, so Read can be
    // given this field for both Self and Part.
    int part = kSelf;
    // Set only for Window.
    VARIANT system{};
};

// Looks the window up afresh for each call, because a client may hold the accessible object longer
// than the window lives. Null means the window is no longer known.
TWinControl* ControlOf(HWND window) {
    Win32Window* found = Win32Window::FromHandle(window);
    return found != nullptr ? &found->Control() : nullptr;
}

// The count stays 0 if the call into the control does not complete, and ids from 1 up then all
// count as the system's.
int PartCount(const TWinControl& control) {
    int count = 0;
    CallCore([&] { count = control.AccessiblePartCount(); });
    return count;
}

// False means the call into the control did not complete; `object` must not be used then.
bool Read(const TWinControl& control, int part, TAccessibleObject& object) {
    bool read = false;
    CallCore([&] {
        object = control.Accessible(part);
        read = true;
    });
    return read;
}

VARIANT ChildId(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Resolves `child` for the control's window; false when it names nothing.
bool Resolve(const TWinControl& control, const VARIANT& child, Target& target) {
    if (child.vt != VT_I4)
        return false;
    const long id = child.lVal;
    const int parts = PartCount(control);
    // With 3 parts, id 0 is the control, ids 1 to 3 are parts 0 to 2, and id 4 is the system's
    // child 1. Negative ids name nothing. There is no upper limit here: whether a window id exists
    // is left to the system's object.
    if (id == CHILDID_SELF) {
        target.kind = Target::Self;
    } else if (id >= 1 && id <= parts) {
        target.kind = Target::Part;
        target.part = static_cast<int>(id - 1);
    } else if (id > parts) {
        target.kind = Target::Window;
        target.system = ChildId(id - parts);
    } else {
        return false;
    }
    return true;
}

// A child id the system's object gave, as this object numbers it.
void FromSystem(const TWinControl& control, VARIANT& child) {
    // The reverse of the shift in Resolve: with 3 parts, the system's child 1 becomes 4. The
    // control itself keeps id 0, and an answer that is not a number, such as an object, is left
    // alone.
    if (child.vt == VT_I4 && child.lVal != CHILDID_SELF)
        child.lVal += PartCount(control);
}

// Empty text is answered with a null string and S_FALSE, which is a success code meaning there is
// nothing to tell. Otherwise the caller owns the new string and frees it.
HRESULT Text(const String& text, BSTR* result) {
    if (text.empty()) {
        *result = nullptr;
        return S_FALSE;
    }
    *result = SysAllocString(Widen(text).c_str());
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

long Role(TAccessibleRole role) {
    switch (role) {
        case TAccessibleRole::Window:
            // The client area of a top-level window; the system's window object keeps the frame.
            return ROLE_SYSTEM_CLIENT;
        case TAccessibleRole::Pane:
            return ROLE_SYSTEM_PANE;
        case TAccessibleRole::PageTabList:
            return ROLE_SYSTEM_PAGETABLIST;
        case TAccessibleRole::PageTab:
            return ROLE_SYSTEM_PAGETAB;
        case TAccessibleRole::Table:
            return ROLE_SYSTEM_TABLE;
        case TAccessibleRole::Chart:
            return ROLE_SYSTEM_CHART;
        case TAccessibleRole::ScrollBar:
            return ROLE_SYSTEM_SCROLLBAR;
    }
    // Reached only by a value without a case above; a new role needs its own case or it reads as a
    // client area.
    return ROLE_SYSTEM_CLIENT;
}

long State(const TAccessibleObject& object, long state) {
    // These four bits are the library's to decide, so the system's view of them is dropped first.
    // For a tab that is neither focusable nor selected, a focused window's state loses its focus
    // bits and gains only SELECTABLE.
    state &=
        ~(STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTED | STATE_SYSTEM_SELECTABLE);
    if (object.Focusable)
        state |= STATE_SYSTEM_FOCUSABLE;
    if (object.Focused)
        state |= STATE_SYSTEM_FOCUSED;
    if (object.Role == TAccessibleRole::PageTab)
        state |= STATE_SYSTEM_SELECTABLE;
    if (object.Selected)
        state |= STATE_SYSTEM_SELECTED;
    // Only ever added: if the system already calls the window invisible, a shown part stays
    // invisible with it.
    if (!object.Shown)
        state |= STATE_SYSTEM_INVISIBLE;
    return state;
}
}  // namespace

// Returns null when the system gives no standard object. The reference obtained here passes to the
// new object, whose destructor releases it.
Win32Accessible* Win32Accessible::Create(HWND window) {
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&system))))
        return nullptr;
    return new Win32Accessible(window, system);
}

Win32Accessible::Win32Accessible(HWND window, IAccessible* system) : window_(window), system_(system) {}

Win32Accessible::~Win32Accessible() {
    system_->Release();
}

HRESULT Win32Accessible::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // All three interfaces share one pointer, as COM asks that IUnknown be the same on every
    // query.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Win32Accessible::AddRef() {
    return ++references_;
}

ULONG Win32Accessible::Release() {
    // Kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

// Late-bound callers would reach the system's object's answers through its type information, not
// the library's: there is none.
HRESULT Win32Accessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Win32Accessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Win32Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT Win32Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// The frame around a call: finds the control, checks the result pointers, empties them and only
// then runs `here`. Callbacks can therefore return early with a failure or S_FALSE and leave the
// results well defined. When the window is gone the results are not touched at all.
template <class Here, class... Out>
HRESULT Win32Accessible::ForControl(Here here, Out*... results) {
    TWinControl* control = ControlOf(window_);
    if (control == nullptr)
        return CO_E_OBJNOTCONNECTED;
    // With no results given, this is false and the call goes on.
    if ((... || (results == nullptr)))
        return E_POINTER;
    (Empty(results), ...);
    return here(*control);
}

// ForControl with the child id resolved first. An id that names nothing gives E_INVALIDARG, with
// the results already emptied.
template <class Here, class... Out>
HRESULT Win32Accessible::ForChild(const VARIANT& child, Here here, Out*... results) {
    return ForControl(
        [&](TWinControl& control) -> HRESULT {
            Target target;
            if (!Resolve(control, child, target))
                return E_INVALIDARG;
            return here(control, target);
        },
        results...);
}

// For questions that both sources can answer: a child window's goes to `fromSystem` with the
// system's own id, while the control and its parts are read from the library and handed to
// `fromObject`.
template <class FromSystem, class FromObject, class Out>
HRESULT Win32Accessible::Ask(const VARIANT& child, FromSystem fromSystem, FromObject fromObject,
                             Out* result) {
    return ForChild(
        child,
        [&](const TWinControl& control, const Target& target) -> HRESULT {
            if (target.kind == Target::Window)
                return fromSystem(target.system);
            TAccessibleObject object;
            if (!Read(control, target.part, object))
                return E_FAIL;
            return fromObject(object);
        },
        result);
}

HRESULT Win32Accessible::get_accParent(IDispatch** parent) {
    // The parent follows from the window tree, which the system's object knows.
    return ForControl([&](const TWinControl&) { return system_->get_accParent(parent); });
}

HRESULT Win32Accessible::get_accChildCount(long* count) {
    return ForControl(
        [&](const TWinControl& control) {
            // Held apart from `count`, so that a failure leaves the caller with 0. With 3 parts
            // and 2 windows the answer is 5, matching ids 1 to 5 in Resolve.
            long windows = 0;
            const HRESULT result = system_->get_accChildCount(&windows);
            if (FAILED(result))
                return result;
            *count = PartCount(control) + windows;
            return S_OK;
        },
        count);
}

HRESULT Win32Accessible::get_accChild(VARIANT child, IDispatch** object) {
    return ForChild(
        child,
        [&](const TWinControl&, const Target& target) {
            // The control's parts are simple elements, answered here.
            return target.kind == Target::Window ? system_->get_accChild(target.system, object) : S_FALSE;
        },
        object);
}

HRESULT Win32Accessible::get_accName(VARIANT child, BSTR* name) {
    return Ask(
        child, [&](VARIANT window) { return system_->get_accName(window, name); },
        [&](const TAccessibleObject& object) { return Text(object.Name, name); }, name);
}

HRESULT Win32Accessible::get_accValue(VARIANT child, BSTR* value) {
    return Ask(
        child, [&](VARIANT window) { return system_->get_accValue(window, value); },
        [&](const TAccessibleObject& object) {
            // No value at all is told apart from an empty one: the first is a missing member, the
            // second S_FALSE from Text.
            return object.Value ? Text(object.Value->Text, value) : DISP_E_MEMBERNOTFOUND;
        },
        value);
}

HRESULT Win32Accessible::get_accDescription(VARIANT child, BSTR* description) {
    return Ask(
        child, [&](VARIANT window) { return system_->get_accDescription(window, description); },
        [&](const TAccessibleObject& object) { return Text(object.Description, description); }, description);
}

HRESULT Win32Accessible::get_accRole(VARIANT child, VARIANT* role) {
    return Ask(
        child, [&](VARIANT window) { return system_->get_accRole(window, role); },
        [&](const TAccessibleObject& object) {
            *role = ChildId(Role(object.Role));
            return S_OK;
        },
        role);
}

HRESULT Win32Accessible::get_accState(VARIANT child, VARIANT* state) {
    return Ask(
        child, [&](VARIANT window) { return system_->get_accState(window, state); },
        [&](const TAccessibleObject& object) {
            // What the system knows of the window (visible, offscreen), with the library's focus,
            // selection and visibility of the control or part.
            VARIANT window;
            VariantInit(&window);
            // Asked about the window itself even when `child` is a part, since the system knows
            // nothing of parts. If it gives no usable number, the state is built from the
            // library's flags alone.
            if (FAILED(system_->get_accState(ChildId(CHILDID_SELF), &window)) || window.vt != VT_I4)
                window = ChildId(0);
            *state = ChildId(State(object, window.lVal));
            return S_OK;
        },
        state);
}

HRESULT Win32Accessible::get_accHelp(VARIANT child, BSTR* help) {
    return ForChild(
        child,
        [&](const TWinControl&, const Target& target) {
            return target.kind == Target::Window ? system_->get_accHelp(target.system, help) : S_FALSE;
        },
        help);
}

HRESULT Win32Accessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return ForChild(child, [&](const TWinControl&, const Target& target) {
        return target.kind == Target::Window ? system_->get_accHelpTopic(file, target.system, topic)
                                             : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT Win32Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return ForChild(
        child,
        [&](const TWinControl&, const Target& target) {
            return target.kind == Target::Window ? system_->get_accKeyboardShortcut(target.system, shortcut)
                                                 : S_FALSE;
        },
        shortcut);
}

HRESULT Win32Accessible::get_accFocus(VARIANT* child) {
    return ForControl(
        [&](const TWinControl& control) {
            int focusPart = kSelf;
            // A part is reported only while the control has the focus; otherwise the system's
            // object decides.
            CallCore([&] { focusPart = control.Focused() ? control.AccessibleFocusPart() : kSelf; });
            // Part 2 is reported as id 3. For kSelf the system's object answers, and a child
            // window it names is renumbered.
            if (focusPart != kSelf) {
                *child = ChildId(focusPart + 1);
                return S_OK;
            }
            const HRESULT result = system_->get_accFocus(child);
            if (SUCCEEDED(result))
                FromSystem(control, *child);
            return result;
        },
        child);
}

HRESULT Win32Accessible::get_accSelection(VARIANT* children) {
    return ForControl([&](const TWinControl&) { return system_->get_accSelection(children); });
}

HRESULT Win32Accessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return ForChild(
        child,
        [&](const TWinControl&, const Target& target) {
            if (target.kind == Target::Part)
                return S_FALSE;
            // For the control itself `child` is already CHILDID_SELF, which means the same to the
            // system's object, so it goes through as it came.
            return system_->get_accDefaultAction(target.kind == Target::Window ? target.system : child,
                                                 action);
        },
        action);
}

HRESULT Win32Accessible::accSelect(long flags, VARIANT child) {
    return ForChild(child, [&](const TWinControl&, const Target& target) {
        // A part has no window of its own for the system to focus or select, so the request is
        // refused.
        if (target.kind == Target::Part)
            return DISP_E_MEMBERNOTFOUND;
        return system_->accSelect(flags, target.kind == Target::Window ? target.system : child);
    });
}

HRESULT Win32Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return ForChild(
        child,
        [&](const TWinControl&, const Target& target) {
            // The system measures the control and child windows; only parts need the library's own
            // rectangle.
            if (target.kind != Target::Part)
                return system_->accLocation(left, top, width, height,
                                            target.kind == Target::Window ? target.system : child);
            RECT screen{};
            Win32Window* window = Win32Window::FromHandle(window_);
            // The four results were zeroed by ForControl and stay so.
            if (window == nullptr || !window->AccessiblePartLocation(target.part, screen))
                return S_FALSE;
            *left = screen.left;
            *top = screen.top;
            *width = screen.right - screen.left;
            *height = screen.bottom - screen.top;
            return S_OK;
        },
        left, top, width, height);
}

HRESULT Win32Accessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return ForChild(
        start,
        [&](const TWinControl& control, const Target& target) {
            // The system's object does not know the parts, so it could not start from one.
            if (target.kind == Target::Part)
                return DISP_E_MEMBERNOTFOUND;
            const HRESULT result =
                system_->accNavigate(direction, target.kind == Target::Window ? target.system : start, end);
            // Other codes, S_FALSE among them, bring no destination to renumber.
            if (result == S_OK)
                FromSystem(control, *end);
            return result;
        },
        end);
}

HRESULT Win32Accessible::accHitTest(long x, long y, VARIANT* child) {
    return ForControl(
        [&](const TWinControl& control) {
            Win32Window* window = Win32Window::FromHandle(window_);
            const int parts = PartCount(control);
            // Parts are tried before the system is asked, because it would see just the window
            // they lie in. Where parts overlap, the lowest index wins. PtInRect leaves out the
            // right and bottom edges, so a point on the border of two adjoining parts belongs to
            // one of them.
            for (int part = 0; part < parts; ++part) {
                RECT screen{};
                if (window != nullptr && window->AccessiblePartLocation(part, screen) &&
                    PtInRect(&screen, POINT{x, y})) {
                    *child = ChildId(part + 1);
                    return S_OK;
                }
            }
            const HRESULT result = system_->accHitTest(x, y, child);
            // S_FALSE means the point lies outside the window, and there is no id to shift.
            if (result == S_OK)
                FromSystem(control, *child);
            return result;
        },
        child);
}

HRESULT Win32Accessible::accDoDefaultAction(VARIANT child) {
    return ForChild(child, [&](const TWinControl&, const Target& target) {
        // Parts offer no default action, in keeping with get_accDefaultAction.
        if (target.kind == Target::Part)
            return DISP_E_MEMBERNOTFOUND;
        return system_->accDoDefaultAction(target.kind == Target::Window ? target.system : child);
    });
}

HRESULT Win32Accessible::put_accName(VARIANT, BSTR) {
    // Names are the library's.
    return E_NOTIMPL;
}

HRESULT Win32Accessible::put_accValue(VARIANT child, BSTR value) {
    return ForChild(child, [&](TWinControl& control, const Target& target) {
        // Child windows are not set through this object; the control and its parts are.
        if (target.kind == Target::Window || value == nullptr)
            return E_INVALIDARG;
        TAccessibleObject object;
        if (!Read(control, target.part, object))
            return E_FAIL;
        // Reading first makes sure that there is a value to set; one without a value is refused
        // before the text is looked at.
        if (!object.Value)
            return DISP_E_MEMBERNOTFOUND;
        wchar_t* end = nullptr;
        const long number = std::wcstol(value, &end, 10);
        // The whole text must be a decimal number: "42" and "-5" pass, while "", "4x" and "42 "
        // are refused. Leading blanks are skipped by wcstol.
        if (end == value || *end != L'\0')
            return E_INVALIDARG;
        // The cast loses nothing, as long and int are both 32 bits wide on Windows. A number too
        // large for them has been cut to the nearest limit by wcstol: 99999999999 arrives as
        // 2147483647.
        CallCore([&] { control.SetAccessibleValue(target.part, static_cast<int>(number)); });
        return S_OK;
    });
}
