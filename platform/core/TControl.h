#pragma once

#include "Events.h"
#include "TColor.h"
#include "TComponent.h"
#include "TFont.h"
#include "Types.h"

class TWinControl;
class TCustomForm;

// A visible element with bounds in its parent's client coordinates.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    String ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // A control with ParentFont uses its parent's font and follows its changes.
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // Asks for a repaint of the whole control.
    virtual void Invalidate();

    // Offers a vertical wheel event. Returns true when this control used it; the default does not.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);

    // Scales the control from its size as designed, by textHeight / designTextHeight: its bounds, and
    // its font unless that comes from the parent. "As designed" is what the control had when it was
    // first scaled, so that scaling again, to another text height, rounds nothing twice.
    virtual void ScaleToTextHeight(int textHeight, int designTextHeight);

    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

protected:
    virtual void BoundsChanged();
    virtual void VisibleChanged();
    virtual void CaptionChanged();
    virtual void FontChanged();
    void RequestParentRealign();

private:
    friend class TWinControl;
    void ParentFontChanged();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    String caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentFont_ = true;
    bool adoptingParentFont_ = false;
    // Bounds and font height as designed, kept from the first scaling on.
    bool designKept_ = false;
    TRect designBounds_;
    int designFontHeight_ = 0;
};

// The form a control sits on, or null.
TCustomForm* GetParentForm(TControl* control);
