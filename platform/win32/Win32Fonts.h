#pragma once

#include "Win32Api.h"

#include <map>
#include <tuple>

#include "IBackend.h"

// GDI fonts for the class library's font descriptions, made once each and kept for the back end's
// life. Text is always rendered without antialiasing, so every pixel of it is ink or untouched.
class Win32Fonts {
public:
    Win32Fonts() = default;
    Win32Fonts(const Win32Fonts&) = delete;
    Win32Fonts& operator=(const Win32Fonts&) = delete;
    ~Win32Fonts();

    HFONT Get(const TFontDesc& desc);

    TTextMetric Metrics(const TFontDesc& desc);
    TGlyph Rasterize(const TFontDesc& desc, char32_t codePoint);

private:
    using Key = std::tuple<String, int, int>;
    std::map<Key, HFONT> fonts_;
};
