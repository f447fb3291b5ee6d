#pragma once

#include "TColor.h"
#include "TObject.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// The canvas's line attributes. A width-1 dotted pen draws one pixel on, one off, starting on at each
// line's first pixel; the gaps take the brush colour.
class TPen : public TObject {
public:
    String ClassName() const override { return "TPen"; }

    TColor Color() const { return color_; }
    TPenStyle Style() const { return style_; }
    int Width() const { return width_; }
    void SetColor(TColor color) { color_ = color; }
    void SetStyle(TPenStyle style) { style_ = style; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }

private:
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    int width_ = 1;
};
