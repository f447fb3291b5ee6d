#pragma once

#include <string>

// Whether the platform Qt is about to load can show windows, asked before Qt loads it: with no display
// Qt ends the process from inside its plugin (an abort, a core file and advice to reinstall).
// QT_QPA_PLATFORM may name the platform, or several to try in turn; "xcb" needs DISPLAY to reach an
// X server, "wayland" needs WAYLAND_DISPLAY to reach a compositor, the others (offscreen, minimal,
// vnc, ...) need no display. With no platform named, either display will do. A display counts as
// reached when a connection to it succeeds.
//
// Returns "" when the platform can start, else what is missing, in one line for the user.
std::string MissingDisplay();
