#pragma once

// Conversions between the class library's value types and Qt's.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "TColor.h"
#include "TFont.h"
#include "Types.h"
#include "WinApi.h"

inline QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline QString ToQString(const String& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text is drawn without antialiasing, so every pixel of it is the font's colour or untouched.
inline QFont ToQFont(const TFontDesc& desc) {
    QFont font(ToQString(desc.Name));
    font.setPixelSize(desc.PixelSize > 0 ? desc.PixelSize : 1);
    font.setBold((desc.Style & fsBold) != 0);
    font.setItalic((desc.Style & fsItalic) != 0);
    font.setUnderline((desc.Style & fsUnderline) != 0);
    font.setStrikeOut((desc.Style & fsStrikeOut) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The virtual-key code of a key the class library's controls react to; 0 for any other key.
inline WPARAM ToVirtualKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}
