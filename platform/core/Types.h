/*
 * Plain values shared by layout, painting and input; the geometry does no checking, so a rectangle
 * may be empty or inverted and callers test IsEmpty where it matters.
 */
#pragma once

// Small value types of the library: points, rectangles, modifier sets, alignment.

#include <algorithm>
#include <cstdint>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle with exclusive Right and Bottom edges.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Rectangles that do not meet give an inverted result, not a zero one: 0 to 10 with 20 to 30
    // gives Left 20, Right 10, Width -10, and IsEmpty is true.
    TRect Intersect(const TRect& o) const {
        return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom)};
    }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Takes a size where TRect holds edges: Bounds(10, 20, 30, 40) has Right 40 and Bottom 60.
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// One bit each, so TShiftState can hold several: ssShift with ssCtrl is 5.
enum class TShiftFlag : std::uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};

// The modifier keys and mouse buttons held during an input event.
class TShiftState {
public:
    TShiftState() = default;
    TShiftState& operator<<(TShiftFlag flag) {
        bits_ |= static_cast<std::uint8_t>(flag);
        return *this;
    }
    bool Contains(TShiftFlag flag) const { return (bits_ & static_cast<std::uint8_t>(flag)) != 0; }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;

private:
    std::uint8_t bits_ = 0;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
