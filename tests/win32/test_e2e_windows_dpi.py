"""ruledchart.exe under Wine at 96, 144 and 192 pixels per inch, in a Wine prefix of the test's own:
the resolution is the prefix's LogPixels, which every Wine program started after it is set reads, so
it must not change under the other tests.

At each resolution:
- text_height.exe gives the text height of the form's 8 point font there; the window's client area
  is the designed 862 x 606 scaled by that height / 13;
- the chart is found on screen at the top of its view, drawn to the rules in device pixels (row
  pattern, dotted guides one pixel wide, opaque labels), its labels written in the larger font;
- one wheel notch moves it 8 pixels.

Printed: the text height, the client area and the labels' ink height at each resolution.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from chart_rules import (CHART_VISIBLE, WHEEL_STEP, find_chart, initial_view_problems,  # noqa: E402
                         label_ink_height, row_phase)
from processes import Xvfb  # noqa: E402
from report import Failure, run_main  # noqa: E402

RESOLUTIONS = (96, 144, 192)
DESIGN_CLIENT = (862, 606)
DESIGN_TEXT_HEIGHT = 13
# Room for the window at 192 pixels per inch; the session's Windows desktop gets the same size.
SCREEN = (2560, 1600)
DESKTOP_KEY = "HKCU\\Control Panel\\Desktop"


class Session:
    """The test prefix's Wine session on a desktop of the test's screen size."""

    def __init__(self, opts):
        self.opts = opts
        self.env = dict(os.environ, WINE_SCREEN=f"{SCREEN[0]}x{SCREEN[1]}x24")

    def __enter__(self):
        # A session left by an earlier run would have that run's desktop size.
        winehost.wine_session("stop", self.opts, self.env)
        winehost.wine_session("start", self.opts, self.env)
        return self

    def __exit__(self, *exc):
        winehost.wine_session("stop", self.opts, self.env)
        return False

    def run(self, *args):
        """A Windows program run to its end: its output; fails on a non-zero exit code."""
        proc = subprocess.run([winehost.WINE_RUN, self.opts.prefix, *args], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if proc.returncode != 0:
            raise Failure(f"{' '.join(args)} exited {proc.returncode}: {proc.stderr.decode(errors='replace')}")
        return proc.stdout.decode(errors="replace")

    def set_resolution(self, dpi):
        self.run("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")

    def text_height(self):
        """(pixels per inch, text height of the form's font) as a new program sees them."""
        fields = self.run(self.opts.text_height).split()
        if len(fields) != 4 or fields[0] != "dpi" or fields[2] != "text-height":
            raise Failure(f"text_height.exe printed {' '.join(fields)!r}")
        return int(fields[1]), int(fields[3])


def check_resolution(opts, session, report, dpi):
    session.set_resolution(dpi)
    seen_dpi, text_height = session.text_height()
    report.check(seen_dpi == dpi, f"[{dpi}] a new program sees {dpi} pixels per inch", f"saw {seen_dpi}")
    report.figure(f"[{dpi}] text height of the form's font", text_height)
    want = tuple(size * text_height // DESIGN_TEXT_HEIGHT for size in DESIGN_CLIENT)
    with Xvfb(opts.artifacts, size=SCREEN) as xvfb, \
            winehost.WineProgram(opts, xvfb, name=f"dpi{dpi}") as prog:
        prog.find_window(timeout=60)
        prog.wait_idle()
        x, y, width, height = prog.geometry()
        report.figure(f"[{dpi}] client area", f"{width}x{height} at {x},{y}")
        report.check((width, height) == want, f"[{dpi}] the client area is {want[0]} x {want[1]}",
                     f"{width}x{height}")
        img = prog.screenshot("top")
        origin = find_chart(img, (x, y, width, height))
        if origin is None:
            raise Failure(f"[{dpi}] no chart at the top of its view in the window; screenshot {prog.last_screenshot}")
        problems = initial_view_problems(img, origin)
        report.check(not problems, f"[{dpi}] the chart is drawn to the rules in device pixels", problems)
        ink_height = label_ink_height(img, origin, 100, text_height)
        report.figure(f"[{dpi}] ink height of the label '100'", ink_height)

        prog.wheel(1, at=(origin[0] + CHART_VISIBLE[0] // 2, origin[1] + CHART_VISIBLE[1] // 2))
        prog.wait_idle()
        img = prog.screenshot("one-notch")
        phase = row_phase(img, origin)
        report.check(phase == WHEEL_STEP, f"[{dpi}] one wheel notch moves the chart {WHEEL_STEP} px",
                     f"rows in the phase of {phase}; screenshot {prog.last_screenshot}")
        code = prog.close()
        report.check(code == 0, f"[{dpi}] Alt+F4 ends the program with exit code 0", f"exit code {code}")
    return text_height, ink_height


def check_dpi(opts, report):
    with Session(opts) as session:
        try:
            seen = [check_resolution(opts, session, report, dpi) for dpi in RESOLUTIONS]
        finally:
            session.set_resolution(RESOLUTIONS[0])
    # A larger font writes taller labels; the same font writes them as tall.
    for (dpi_a, (height_a, ink_a)), (dpi_b, (height_b, ink_b)) in zip(zip(RESOLUTIONS, seen),
                                                                      zip(RESOLUTIONS[1:], seen[1:])):
        if height_b > height_a:
            report.check(ink_b > ink_a, f"labels are taller at {dpi_b} than at {dpi_a}", f"{ink_a} -> {ink_b} rows")
        else:
            report.check(ink_b == ink_a, f"labels are as tall at {dpi_b} as at {dpi_a}", f"{ink_a} -> {ink_b} rows")


if __name__ == "__main__":
    run_main("win32_e2e_dpi", winehost.parse_args(
        __doc__, lambda ap: ap.add_argument("--text-height", dest="text_height", required=True,
                                            help="text_height.exe")), check_dpi)
