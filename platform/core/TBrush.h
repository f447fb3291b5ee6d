#pragma once

#include "TColor.h"
#include "TObject.h"

enum TBrushStyle { bsSolid, bsClear };

// The canvas's fill: the background of text and of the gaps in patterned lines.
class TBrush : public TObject {
public:
    String ClassName() const override { return "TBrush"; }

    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor color) { color_ = color; }
    void SetStyle(TBrushStyle style) { style_ = style; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};
