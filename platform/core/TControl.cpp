/*
 * Holds a control's bounds, look and font, and tells its parent what changed. Setters that find a
 * new value store it first and then call a hook such as BoundsChanged or CaptionChanged, or
 * Invalidate directly, so overrides see the new state. Layout requests and repaints go up through
 * the parent and do nothing without one.
 */
#include "TControl.h"

#include <algorithm>

#include "Exception.h"
#include "TCustomForm.h"
#include "TPropertyValue.h"
#include "TWinControl.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {
    font_.OnChange = [this] {
        // A font changed directly stops following the parent's; the flag exempts changes that come
        // from copying the parent's font.
        if (!adoptingParentFont_)
            parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // The handler captures this and calls a virtual function, so it is disconnected before
    // teardown goes on.
    font_.OnChange = nullptr;
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot be its own parent");
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    // Only detaching is done here; InsertControl is left to make the new link. A null parent
    // leaves the control detached.
    parent_ = nullptr;
    if (parent != nullptr)
        parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so a negative width on a control already 0 wide counts as no
    // change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    RequestParentRealign();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetCaption(const String& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    CaptionChanged();
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    // Without a parent only the wish is recorded. Turning it off leaves the current font as it is.
    if (parentFont_ && parent_ != nullptr)
        ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || parent_ == nullptr)
        return;
    adoptingParentFont_ = true;
    font_.Assign(*parent_->Font());
    adoptingParentFont_ = false;
}

void TControl::Invalidate() {
    if (parent_ != nullptr)
        parent_->InvalidateChild(*this);
}

bool TControl::DoMouseWheel(TShiftState, int, TPoint) {
    return false;
}

void TControl::ScaleToTextHeight(int textHeight, int designTextHeight) {
    // Kept once, so each scaling starts from the design: a width of 26 at text height 13 becomes
    // 32 at 16 and 40 at 20, the second computed from 26 and not from 32.
    if (!designKept_) {
        designBounds_ = BoundsRect();
        designFontHeight_ = font_.Height();
        designKept_ = true;
    }
    const auto scaled = [&](int designed) { return MulDiv(designed, textHeight, designTextHeight); };
    SetBounds(scaled(designBounds_.Left), scaled(designBounds_.Top), scaled(designBounds_.Width()),
              scaled(designBounds_.Height()));
    // A font taken from the parent is left alone: changing it here would run the OnChange handler
    // and end ParentFont.
    if (!parentFont_)
        font_.SetHeight(scaled(designFontHeight_));
}

void TControl::BoundsChanged() {
    RequestParentRealign();
}

void TControl::VisibleChanged() {
    RequestParentRealign();
    Invalidate();
}

void TControl::CaptionChanged() {
    Invalidate();
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::RequestParentRealign() {
    // Only an aligned control makes the parent lay out again, but the parent hears of the change
    // in either case, after any realign.
    if (parent_ != nullptr && align_ != alNone)
        parent_->Realign();
    if (parent_ != nullptr)
        parent_->ChildBoundsChanged(*this);
}

bool TControl::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "Left") {
        SetLeft(value.AsInteger());
    } else if (name == "Top") {
        SetTop(value.AsInteger());
    } else if (name == "Width") {
        SetWidth(value.AsInteger());
    } else if (name == "Height") {
        SetHeight(value.AsInteger());
    } else if (name == "Visible") {
        SetVisible(value.AsBoolean());
    } else if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "Color") {
        SetColor(ColorFromProperty(value));
    } else if (name == "ParentFont") {
        SetParentFont(value.AsBoolean());
    } else if (name == "Align") {
        static const std::pair<const char*, TAlign> aligns[] = {
            {"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
            {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
        SetAlign(IdentToValue(TIdentTable<TAlign>(aligns), value.AsIdent(), "alignment"));
    } else if (name.rfind("Font.", 0) == 0) {
        // Matches the prefix at the start only; "Font.Height" reaches the font as "Height". Such a
        // change also clears ParentFont through OnChange, so the order of properties in a
        // description matters.
        if (!font_.SetProperty(name.substr(5), value, reader))
            return false;
    } else {
        return TComponent::SetProperty(name, value, reader);
    }
    return true;
}

TCustomForm* GetParentForm(TControl* control) {
    // Climbs to the topmost ancestor; the cast yields null when that is not a form, and also for a
    // null control.
    while (control != nullptr && control->Parent() != nullptr)
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(control);
}
