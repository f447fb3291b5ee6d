/*
 * Creates GDI fonts on demand, and measures and draws single characters with them. Metrics and
 * Rasterize take the font from the cache in Get and select it into a short-lived memory device
 * context. Rasterize then draws the character on a bitmap selected into the same context and reads
 * the pixels back as a mask. The cache owns the font handles until it is destroyed, so whoever
 * gets one must not delete it.
 */
#include "Win32Api.h"

#include "Win32Fonts.h"

#include <algorithm>
#include <cstring>

#include "Exception.h"
#include "Win32Convert.h"

namespace {
// A memory device context with a font selected, released on every path.
class FontDC {
public:
    explicit FontDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr)
            throw EOutOfResources("No device context for text");
        previous_ = SelectObject(dc_, font);
    }
    ~FontDC() {
        // The earlier font goes back in first, so that the cached one is no longer selected
        // anywhere when it is deleted later.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// A white 32-bit top-down surface to draw one character on.
class GlyphSurface {
public:
    // Borrows the device context and selects its bitmap there, so it must be destroyed before the
    // context is. Rasterize ensures this by declaring the surface after its FontDC.
    GlyphSurface(HDC dc, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, so pixel (x, y) lies at y * width +
        // x. Rows of 32-bit pixels need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr)
            throw EOutOfResources("No surface to render text on");
        pixels_ = static_cast<std::uint32_t*>(bits);
        std::memset(pixels_, 0xFF, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        dc_ = dc;
        previous_ = SelectObject(dc, bitmap_);
    }
    ~GlyphSurface() {
        // A bitmap cannot be deleted while it is selected, so the earlier one is put back first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
    }
    GlyphSurface(const GlyphSurface&) = delete;
    GlyphSurface& operator=(const GlyphSurface&) = delete;

    // Ink is any pixel the text darkened.
    bool Ink(int x, int y) const {
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
        // The top byte is left out of the comparison: it is no part of the colour, and GDI may
        // change it while drawing.
        return (p & 0xFFFFFFu) != 0xFFFFFFu;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
}  // namespace

Win32Fonts::~Win32Fonts() {
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
}

// Returns the cached font for this name, size and style, creating it on first use. A failed
// creation throws before anything is stored, so a later call tries again.
HFONT Win32Fonts::Get(const TFontDesc& desc) {
    const Key key{desc.Name, desc.PixelSize, desc.Style};
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    const std::wstring face = Widen(desc.Name);
    // The negative height asks for the size of the characters themselves rather than of the cell
    // with its internal leading. Zero would mean a default size, hence the minimum of 1. Without
    // antialiasing a pixel is either text or background, which suits a mask of 0 and 1.
    HFONT font =
        CreateFontW(-std::max(1, desc.PixelSize), 0, 0, 0, (desc.Style & fsBold) ? FW_BOLD : FW_NORMAL,
                    (desc.Style & fsItalic) != 0, (desc.Style & fsUnderline) != 0,
                    (desc.Style & fsStrikeOut) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (font == nullptr)
        throw EOutOfResources("Cannot create the font " + desc.Name);
    fonts_.emplace(key, font);
    return font;
}

TTextMetric Win32Fonts::Metrics(const TFontDesc& desc) {
    FontDC dc(Get(desc));
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc.Get(), &tm))
        throw EOutOfResources("Cannot measure the font " + desc.Name);
    return {static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAscent)};
}

TGlyph Win32Fonts::Rasterize(const TFontDesc& desc, char32_t codePoint) {
    FontDC dc(Get(desc));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.Get(), &tm);
    // A code point above U+FFFF becomes two wide characters, so the calls below pass text.size()
    // and not 1.
    const std::wstring text = WideCodePoint(codePoint);
    SIZE extent{};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);

    TGlyph glyph;
    glyph.Advance = extent.cx;
    // Room around the cell for ink that overhangs it (italics, some TrueType shapes).
    const int padX = std::max<int>(2, tm.tmMaxCharWidth);
    const int padY = std::max<int>(2, tm.tmHeight / 2);
    // With an advance of 10, a maximum character width of 20 and a height of 16, the padding is 20
    // and 8 and the surface 50 by 32.
    GlyphSurface surface(dc.Get(), extent.cx + 2 * padX, tm.tmHeight + 2 * padY);
    SetBkMode(dc.Get(), TRANSPARENT);
    SetTextColor(dc.Get(), 0x000000);
    TextOutW(dc.Get(), padX, padY, text.c_str(), static_cast<int>(text.size()));
    // GDI may batch its drawing; the pixels are read directly below, so the batch has to be
    // finished first.
    GdiFlush();

    // The mask covers the cell and all ink, wherever it lies.
    int left = padX, top = padY, right = padX + extent.cx, bottom = padY + tm.tmHeight;
    // The bounds start as the cell and only grow, so a space, which has no ink, still gets a mask
    // the size of its cell.
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Ink(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                // Right and bottom are exclusive, hence the + 1.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    // The origin is relative to the cell's top-left corner and turns negative for overhanging ink:
    // with padding 20 and ink from column 18, OriginX is -2.
    glyph.OriginX = left - padX;
    glyph.OriginY = top - padY;
    glyph.Width = right - left;
    glyph.Height = bottom - top;
    // One byte per pixel, row after row without padding, so the stride is glyph.Width.
    glyph.Mask.assign(static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Height), 0);
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
            glyph.Mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.Width) + x] =
                surface.Ink(left + x, top + y) ? 1 : 0;
    return glyph;
}
