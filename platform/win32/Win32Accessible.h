#pragma once

#include "Win32Api.h"

#include <atomic>

// The IAccessible of one of our windows' client areas (OBJID_CLIENT), answered from WM_GETOBJECT: its
// role, name, description, value, focus and state are the class library's (TWinControl::Accessible),
// read through CallCore at each call. The control's parts (a scroll box's bar) are its simple children,
// ids 1 to the number of parts; the child windows follow them. Whatever the library has no word on
// (parent, child windows, navigation, hit tests, the window's place) the system's own object for the
// window answers (CreateStdAccessibleObject). The object holds the window handle, not the window: once
// the window is gone, every call fails with CO_E_OBJNOTCONNECTED.
class Win32Accessible final : public IAccessible {
public:
    // The object for `window`'s client area, with one reference; null when the system's object cannot
    // be made.
    static Win32Accessible* Create(HWND window);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: the system's object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    Win32Accessible(HWND window, IAccessible* system);
    ~Win32Accessible();

    // How every call begins: CO_E_OBJNOTCONNECTED once the window is gone, E_POINTER when one of its
    // results is null; then its results are emptied (null, 0, VT_EMPTY), so that a call that fails
    // leaves none behind, and `here` answers with the window's control.
    template <class Here, class... Out>
    HRESULT ForControl(Here here, Out*... results);
    // ForControl for a call about `child`: E_INVALIDARG when the id names nothing; then `here` answers
    // with the control and what the id names.
    template <class Here, class... Out>
    HRESULT ForChild(const VARIANT& child, Here here, Out*... results);
    // ForChild for a question the library answers for the control and its parts (`fromObject`, given
    // what it says of the one asked about; E_FAIL when that cannot be read) and the system's object
    // for the child windows (`fromSystem`, given the system's id of the window).
    template <class FromSystem, class FromObject, class Out>
    HRESULT Ask(const VARIANT& child, FromSystem fromSystem, FromObject fromObject, Out* result);

    HWND window_;
    IAccessible* system_;
    std::atomic<ULONG> references_{1};
};
