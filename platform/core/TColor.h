#pragma once

// Colours: 0x00BBGGRR for plain colours; the high bit marks a system colour resolved at run time.

#include <cstdint>

#include "SysUtils.h"

struct TPropertyValue;

using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr int GetRValue(TColor c) {
    return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
    return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);

// Resolves a system colour to its plain value; plain colours pass through.
TColor ColorToRGB(TColor color);

// Resolves a colour identifier of a form description (clBlack, clWindowText, ...); raises EReadError
// for an unknown one.
TColor IdentToColor(const String& ident);
// A colour property's value as a description writes it: a number, or a colour identifier.
TColor ColorFromProperty(const TPropertyValue& value);
