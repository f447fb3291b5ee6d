/*
 * Gives a control a window, child controls, alignment and focus. Windows are made on demand from
 * the parent down and registered in a table, through which SendMessage turns a handle back into
 * its control and runs WndProc. Changes to bounds, visibility, caption or font reach the back end
 * only while a handle exists; CreateWnd passes on the whole state when it makes one. Inserting,
 * removing or resizing ends in Realign, which does nothing while loading, while held by
 * DisableAlign or while already running.
 */
#include "TWinControl.h"

#include <algorithm>
#include <unordered_map>

#include "Exception.h"
#include "IBackend.h"
#include "TCustomForm.h"
#include "TImage.h"
#include "TPropertyValue.h"

namespace {
std::unordered_map<HWND, TWinControl*>& HandleTable() {
    static std::unordered_map<HWND, TWinControl*> table;
    return table;
}

// Handles count up in steps of 4 from 0x10004 and are not reused, so a stale handle does not find
// a newer control.
HWND NewHandle() {
    static std::uintptr_t next = 0x10000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

// Sort key that puts aligned children of one kind in the order they stack.
int StackKey(const TControl& c) {
    switch (c.Align()) {
        case alTop:
            return c.Top();
        case alBottom:
            // Negated so that the lowest control sorts first and gets the outer edge: bottoms at
            // 300 and 280 give -300 and -280. alRight does the same with right edges.
            return -(c.Top() + c.Height());
        case alLeft:
            return c.Left();
        case alRight:
            return -(c.Left() + c.Width());
        default:
            return 0;
    }
}
}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = TWinControl::FindControl(window);
    // A handle that is no longer in the table, or never was, gives 0.
    return control != nullptr ? control->Perform(message, wParam, lParam) : 0;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // The form forgets this control, and any control inside it that has the focus, while it still
    // is a window control: by the time ~TControl takes it from its parent, it no longer is one.
    if (TCustomForm* form = GetParentForm(this))
        form->ControlRemoved(*this);
    // Runs while controls_ is still filled, because the children's windows are destroyed through
    // that list.
    DestroyHandle();
    // Children owned elsewhere outlive this window only as orphans.
    for (TControl* control : controls_)
        control->parent_ = nullptr;
    controls_.clear();
}

TWinControl* TWinControl::FindControl(HWND handle) {
    auto found = HandleTable().find(handle);
    return found != HandleTable().end() ? found->second : nullptr;
}

HWND TWinControl::Handle() {
    if (handle_ == nullptr) {
        if (Parent() != nullptr)
            Parent()->HandleNeeded();
        // Checked again because a parent that had no window creates its children's windows too,
        // this one included.
        if (handle_ == nullptr)
            CreateWnd();
    }
    return handle_;
}

void TWinControl::CreateWnd() {
    IBackend& backend = Backend();
    // The handle is this control's only once it can be found: a table that cannot grow leaves the
    // control without one, and without a window, as before.
    const HWND handle = NewHandle();
    HandleTable()[handle] = this;
    // Set before the back end is called, so a request for Handle() from there, or from a child
    // asking for its parent's window, returns this handle instead of creating another.
    handle_ = handle;
    try {
        backend.CreateWindow(*this);
        backend.SetWindowBounds(*this);
        backend.UpdateWindowState(*this);
        backend.SetWindowVisible(*this, Visible());
        AccessibleStateChanged();  // what assistive technology starts from
        for (TControl* control : controls_)
            if (auto* child = dynamic_cast<TWinControl*>(control))
                child->HandleNeeded();
    } catch (...) {
        // Takes back the table entry and the child windows made so far, so a later Handle() starts
        // afresh.
        DestroyHandle();
        throw;
    }
}

void TWinControl::DestroyHandle() {
    if (handle_ == nullptr)
        return;
    // Children go first, while their parent's window still exists.
    for (TControl* control : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(control))
            child->DestroyHandle();
    HandleTable().erase(handle_);
    handle_ = nullptr;
    // A window created later then reports from an empty state, not against what the old one had
    // told.
    accessibleReported_.clear();
    if (HasBackend())
        Backend().DestroyWindow(*this);
}

TRect TWinControl::ClientRect() const {
    return {0, 0, Width(), Height()};
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    control->parent_ = this;
    control->ParentFontChanged();
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // The control is already in controls_, so the count includes it: the third windowed child
        // gets 2. A tab order set earlier is kept.
        if (win->tabOrder_ < 0)
            win->tabOrder_ = static_cast<int>(TabList().size()) - 1;
        if (HandleAllocated())
            win->HandleNeeded();
    }
    Realign();
    InvalidateChild(*control);
}

void TWinControl::RemoveControl(TControl* control) {
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // The form is told while the parent chain is still intact.
        if (TCustomForm* form = GetParentForm(this))
            form->ControlRemoved(*win);
        win->DestroyHandle();
    }
    // Must precede the erase and the Realign, while the child still has the bounds it was painted
    // at.
    InvalidateChild(*control);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    Realign();
}

void TWinControl::Realign() {
    if (aligning_ || Loading())
        return;
    // A hold on any ancestor counts, so one DisableAlign on a form stops alignment in its whole
    // tree.
    for (const TWinControl* c = this; c != nullptr; c = c->Parent())
        if (c->alignDisabled_ > 0)
            return;
    // Moving a child can lead back here; the flag ends that recursion and is cleared on an
    // exception too, or the control would never align again.
    aligning_ = true;
    try {
        AlignControls(AlignRect());
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TWinControl::EnableAlign() {
    // Holds nest: after two DisableAlign calls only the second EnableAlign aligns. A surplus call
    // is ignored.
    if (alignDisabled_ > 0 && --alignDisabled_ == 0)
        RealignTree();
}

void TWinControl::RealignTree() {
    // Bounds set while alignment was held did not align their controls' children, and aligning
    // this control may give a child the bounds it already has: so every container aligns.
    Realign();
    for (TControl* control : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(control))
            child->RealignTree();
}

// Each kind in turn takes its strip from what the earlier ones left. In a 200 x 100 area, an alTop
// child 20 high gets the full width, an alLeft child 50 wide then gets 50 x 80 below it, and
// alClient the remaining 150 x 80 at (50, 20).
void TWinControl::AlignControls(TRect rect) {
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> group;
        for (TControl* c : controls_)
            if (c->Visible() && c->Align() == kind)
                group.push_back(c);
        std::stable_sort(group.begin(), group.end(),
                         [](const TControl* a, const TControl* b) { return StackKey(*a) < StackKey(*b); });
        for (TControl* c : group) {
            // Strips may use up more than the area has; sizes then stop at 0 instead of going
            // negative.
            const int w = std::max(0, rect.Width());
            const int h = std::max(0, rect.Height());
            switch (kind) {
                case alTop:
                    c->SetBounds(rect.Left, rect.Top, w, c->Height());
                    // Read after SetBounds, so the strip removed is the height the control really
                    // ended with.
                    rect.Top += c->Height();
                    break;
                case alBottom:
                    c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
                    rect.Bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBounds(rect.Left, rect.Top, c->Width(), h);
                    rect.Left += c->Width();
                    break;
                case alRight:
                    c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
                    rect.Right -= c->Width();
                    break;
                default:
                    // The area is not reduced here, so several alClient children share the same
                    // bounds.
                    c->SetBounds(rect.Left, rect.Top, w, h);
                    break;
            }
        }
    }
}

void TWinControl::ChildBoundsChanged(TControl&) {}

void TWinControl::BoundsChanged() {
    TControl::BoundsChanged();
    if (HandleAllocated())
        Backend().SetWindowBounds(*this);
    Realign();
}

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
    if (HandleAllocated())
        Backend().SetWindowVisible(*this, Visible());
}

void TWinControl::CaptionChanged() {
    UpdateWindowState();
}

void TWinControl::FontChanged() {
    for (TControl* control : controls_)
        control->ParentFontChanged();
    UpdateWindowState();
}

void TWinControl::UpdateWindowState() {
    if (!HandleAllocated())
        return;
    Backend().UpdateWindowState(*this);
    AccessibleStateChanged();
}

void TWinControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* control : controls_)
        if (auto* win = dynamic_cast<TWinControl*>(control))
            list.push_back(win);
    // Stable, so children with equal tab orders stay in insertion order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    return list;
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() && c->Parent() != nullptr)
            return false;
    return GetParentForm(const_cast<TWinControl*>(this)) != nullptr;
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->FocusControl(this);
}

LRESULT TWinControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
    // Result starts at 0, which is the answer to a message WndProc leaves alone.
    TMessage m{message, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TWinControl::WndProc(TMessage&) {}

void TWinControl::InvalidateRect(const TRect& clientRect) {
    if (HandleAllocated())
        Backend().InvalidateRect(*this, clientRect);
}

void TWinControl::Invalidate() {
    InvalidateRect(ClientRect());
}

void TWinControl::InvalidateChild(TControl& child) {
    if (dynamic_cast<TWinControl*>(&child) != nullptr)
        return;  // it repaints its own window
    // Bounds ignore scrolling: at position 30, a child at top 100 is painted at 70.
    const TPoint offset = ScrollOffset();
    InvalidateRect(child.BoundsRect().Offset(offset.X, offset.Y));
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Makes up for the alignment that Realign skipped during loading.
    Realign();
}

void TWinControl::ScaleToTextHeight(int textHeight, int designTextHeight) {
    TControl::ScaleToTextHeight(textHeight, designTextHeight);
    for (TControl* control : controls_)
        control->ScaleToTextHeight(textHeight, designTextHeight);
}

bool TWinControl::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "TabOrder") {
        SetTabOrder(value.AsInteger());
        return true;
    }
    if (name == "TabStop") {
        SetTabStop(value.AsBoolean());
        return true;
    }
    return TControl::SetProperty(name, value, reader);
}

std::vector<TWinControl::ShownPicture> TWinControl::Pictures() const {
    std::vector<ShownPicture> pictures;
    const TPoint scroll = ScrollOffset();
    for (const TControl* control : controls_) {
        const auto* image = dynamic_cast<const TImage*>(control);
        // Hidden images and those without a bitmap are left out.
        if (image != nullptr && image->Visible() && image->Bitmap() != nullptr)
            pictures.push_back({image->Bitmap(), image->BoundsRect().Offset(scroll.X, scroll.Y)});
    }
    return pictures;
}
