# Shared settings of the Wine scripts in this folder (sourced, not run).  Wine runs here only as the
# host that runs and tests our own Windows build.

# Debian's /usr/bin/wine wrapper warns about the missing 32-bit Wine on every start; the 64-bit
# loader itself is all a 64-bit build needs.
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)

export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: without these overrides a fresh prefix asks, in a dialog, to download them.  No
# winemenubuilder either: it would copy the shortcuts and icons of whatever a test installs into the
# Linux user's menus and desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export WINELOADER=$WINE

# The screen of every X server the tests show windows on (tests/e2e/processes.py's SCREEN_SIZE too).
# All programs of one Wine session share one Windows desktop, whose size is fixed when the session
# starts: the session's own X server (wine-session start) has this size so that the desktop matches
# the tests' screens.  A session started with no display gets a 1024 x 768 desktop, and the parts of
# windows beyond it are clipped away (never painted) on every display.  A test that needs a larger
# desktop sets WINE_SCREEN for the session of a prefix of its own.
WINE_SCREEN=${WINE_SCREEN:-1280x1024x24}

wine_env_set_prefix() {
  mkdir -p "$1"
  WINEPREFIX=$(cd "$1" && pwd)
  export WINEPREFIX
}

# The persistent wineserver started by `wine-session start` for the current prefix, when it still runs.
wine_env_server_running() {
  local pid
  pid=$(cat "$WINEPREFIX.server-pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null &&
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == *wineserver* ]]
}
