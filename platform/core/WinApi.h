#pragma once

// The window-system calls and types that programs use directly: handles, messages, SendMessage.

#include <cstdint>

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using LPSTR = char*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#define WINAPI

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_VSCROLL = 0x0115;

// Virtual-key codes: WM_KEYDOWN's first parameter.
constexpr WPARAM VK_TAB = 0x09;    // the form moves the focus (TCustomForm::SelectNext)
constexpr WPARAM VK_PRIOR = 0x21;  // Page Up
constexpr WPARAM VK_NEXT = 0x22;   // Page Down
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;

// Scroll request codes, the low word of WM_VSCROLL's first parameter. For the thumb codes the
// position is in the bits above the low word.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr int SW_SHOWDEFAULT = 10;

constexpr WPARAM MakeScrollWParam(int code, int position) {
    return static_cast<WPARAM>(code & 0xFFFF) | (static_cast<WPARAM>(position) << 16);
}

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Delivers a message to the control that owns the window and returns its result; 0 for a handle that
// names no window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The program's entry point, called once the window system and the application object are up.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
