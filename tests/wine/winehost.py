"""Runs our Windows executables under Wine on a private Xvfb, for the Windows end-to-end tests.

It extends the Linux end-to-end harness's Program (tests/e2e/program.py: private Xvfb, windows found
by pid and title, screenshots, the chart's pixels, wheel clicks) with what differs under Wine:

- The program starts through tests/wine/wine-run in the tests' own prefix.  wine-run replaces
  itself with Wine's loader, so the process started here is the program itself and its pid is the
  one Wine puts in the window's _NET_WM_PID: find_window works unchanged.
- close() presses Alt+F4, which Wine turns into WM_CLOSE.  Wine ignores a WM_DELETE_WINDOW client
  message now and then, and `xdotool windowclose` never ends the program.
- Without a window manager Wine draws no frame: the X window is the client area alone, and
  geometry() gives the client area where the system's frame put it.
- The wineserver is shared by every test of the build tree (started before CTest by
  tests/wine/wine-session); each Wine process talks to the X display in its own DISPLAY, so tests
  on different private Xvfb servers run side by side.

Typical use, in a test script that CTest runs with --exe, --prefix and --artifacts:

    opts = winehost.parse_args(__doc__)
    with Xvfb(opts.artifacts) as xvfb, winehost.WineProgram(opts, xvfb) as program:
        program.find_window()                    # "Form1", by its pid
        image, seconds = program.wait_for_chart()
        program.wheel(3)
        box = program.find_window("ruledchart")  # a message box is a window of the same pid
        program.press("Return", box)
        code = program.close()                   # Alt+F4 -> WM_CLOSE; the exit code

Run by hand, it shows an executable on a private Xvfb, saves a screenshot of its window, closes it
with Alt+F4 and exits with the program's exit code:

    python3 tests/wine/winehost.py --exe build-windows/ruledchart.exe \\
        --prefix build-windows/wine-prefix --screenshot /tmp/ruledchart-wine.png
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

# The Linux end-to-end harness, found through the path set above.
from chart_rules import WINDOW_TITLE  # noqa: E402
from processes import Xvfb, stop_group  # noqa: E402
from program import Program  # noqa: E402
from report import Failure  # noqa: E402

WINE_RUN = os.path.join(HERE, "wine-run")
WINE_SESSION = os.path.join(HERE, "wine-session")


def parse_args(description, extra=None):
    """--exe, --prefix and --artifacts, plus whatever `extra(parser)` adds."""
    ap = argparse.ArgumentParser(description=description,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True, help="the Windows executable (.exe)")
    ap.add_argument("--prefix", required=True, help="the tests' Wine prefix (created when missing)")
    ap.add_argument("--artifacts", help="folder for screenshots and logs (default: a new temporary one)")
    if extra:
        extra(ap)
    opts = ap.parse_args()
    if not opts.artifacts:
        opts.artifacts = tempfile.mkdtemp(prefix="ruledchart-wine-")
    opts.artifacts = os.path.abspath(opts.artifacts)
    os.makedirs(opts.artifacts, exist_ok=True)
    opts.exe, opts.prefix = os.path.abspath(opts.exe), os.path.abspath(opts.prefix)
    if not os.path.isfile(opts.exe):
        raise SystemExit(f"FAIL: {opts.exe} is not a file (build first)")
    # The Linux harness closes windows with its wm_close helper; under Wine Alt+F4 does it.
    opts.wm_close = None
    return opts


def wine_session(command, opts, env=None):
    """Starts or stops ("start", "stop") the Wine session of opts.prefix, for a test that has a prefix
    of its own.  The session's processes outlive the command: they get a file, never a pipe to wait on."""
    log = os.path.join(opts.artifacts, "wine-session.log")
    with open(log, "ab") as out:
        code = subprocess.run([WINE_SESSION, command, opts.prefix], stdin=subprocess.DEVNULL,
                              stdout=out, stderr=out, env=env, timeout=300).returncode
    if code != 0:
        raise Failure(f"wine-session {command} exited {code}; see {log}")


class WineProgram(Program):
    """One run of a Windows executable under Wine on an Xvfb."""

    def __init__(self, opts, xvfb, args=(), name="ruledchart", output=None):
        super().__init__(opts, xvfb, args=args, name=name, output=output,
                         wrapper=(WINE_RUN, opts.prefix))

    def press(self, keys, window=None):
        """Sends a key chord (xdotool names: "Return", "alt+F4") to one of the program's windows."""
        self.xdotool("key", "--window", window or self.window, keys)

    def close(self, timeout=30.0):
        """Closes the main window with Alt+F4 (WM_CLOSE) and returns the exit code.  Kills the
        program and fails if it is still running after timeout: Wine takes about 2 s to end a
        program, longer on a loaded machine."""
        self._check_alive("about to be closed")
        self.press("alt+F4")
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop_group(self.proc, grace=1.0)
            raise Failure(f"the program was still running {timeout:.0f} s after Alt+F4; killed it") from None


def main():
    def extra(ap):
        ap.add_argument("--title", default=WINDOW_TITLE, help="title of the window to find")
        ap.add_argument("--screenshot", help="where to save a screenshot of the window (PNG)")

    opts = parse_args(__doc__, extra)
    try:
        with Xvfb(opts.artifacts) as xvfb, WineProgram(opts, xvfb, output="inherit") as program:
            program.find_window(opts.title, timeout=60.0)
            print(f"window {opts.title!r} after {time.monotonic() - program.t_start:.2f} s, "
                  f"client area (x, y, width, height) {program.geometry()}", flush=True)
            if opts.screenshot:
                # The first frame may still be on its way: give the program a moment to go idle.
                program.wait_idle()
                print(f"screenshot: {program.window_screenshot(opts.screenshot)}", flush=True)
            code = program.close()
    except Failure as err:
        print(f"FAIL {err}", file=sys.stderr)
        return 1
    print(f"exit code {code}", flush=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
