#pragma once

#include <functional>

#include "TColor.h"
#include "TPersistent.h"

constexpr int DEFAULT_CHARSET = 1;

enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// What the window system needs to find a face: family, pixel size and style bits.
struct TFontDesc {
    String Name;
    int PixelSize = 11;
    int Style = 0;
    friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};

// A font as controls and canvases use it. Height < 0 is the character height in pixels (the usual
// form), Height > 0 the cell height including internal leading.
class TFont : public TPersistent {
public:
    String ClassName() const override { return "TFont"; }

    int Charset() const { return charset_; }
    TColor Color() const { return color_; }
    int Height() const { return height_; }
    const String& Name() const { return name_; }
    int Style() const { return style_; }
    // Sizes in points convert to pixels at the design resolution; a form brings its fonts to the
    // screen's resolution when it is built (see TCustomForm).
    static constexpr int PixelsPerInch = 96;
    int Size() const { return -MulDiv(height_, 72, PixelsPerInch); }

    void SetCharset(int charset);
    void SetColor(TColor color);
    void SetHeight(int height);
    void SetName(const String& name);
    void SetStyle(int style);
    void SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch, 72)); }

    void Assign(const TFont& source);
    TFontDesc Desc() const;

    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    int height_ = -11;
    String name_ = "MS Sans Serif";
    int style_ = 0;
};
