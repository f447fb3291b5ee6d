#pragma once

// The Win32 API as this back end uses it. <windows.h> defines as macros several names that the class
// library declares as its own (WinMain's WINAPI, WM_VSCROLL, WM_KEYDOWN, the SB_ and VK_ codes, RGB and
// GetRValue, CreateWindow, SendMessage, TextOut); those macros are removed here so that both sets of
// declarations can share a translation unit: the library's constants have the same values as Windows' own,
// and the back end calls the API's wide functions by their full names. Windows' MulDiv is declared under
// another name, since the library has its own. Include this before any other header.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define MulDiv Win32MulDiv
#include <windows.h>
#undef MulDiv

#include <commctrl.h>
#include <imm.h>
#include <ole2.h>
#include <oleacc.h>

#undef WINAPI
#undef WM_VSCROLL
#undef WM_KEYDOWN
#undef VK_TAB
#undef VK_PRIOR
#undef VK_NEXT
#undef VK_END
#undef VK_HOME
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef SB_LINEUP
#undef SB_LINEDOWN
#undef SB_PAGEUP
#undef SB_PAGEDOWN
#undef SB_THUMBPOSITION
#undef SB_THUMBTRACK
#undef SB_TOP
#undef SB_BOTTOM
#undef SB_ENDSCROLL
#undef SW_SHOWDEFAULT
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef CreateWindow
#undef SendMessage
#undef TextOut
#undef DEFAULT_CHARSET

#include "WinApi.h"
