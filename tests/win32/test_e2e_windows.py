"""ruledchart.exe under Wine on a private Xvfb, driven as a person would: the window is
found by its title, its client area and the chart's pixels are read from screenshots,
the wheel is turned with xdotool (one 8-px line per notch, held at the top), a click
into the grid gives it the wheel and a click on the tab takes it back, and Alt+F4 (the
system's close command) ends the program with exit code 0.

Printed: the time from start to the chart on screen, the window's place, each move.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from chart_rules import CHART_IN_CLIENT, CHART_VISIBLE, initial_view_problems, scrolled  # noqa: E402
from processes import Xvfb  # noqa: E402
from report import run_main  # noqa: E402

# The form's stored position: the top-left of its frame, which the client area sits inside.
FORM_POSITION = (306, 170)

PLACES = {
    "chart": (CHART_IN_CLIENT[0] + CHART_VISIBLE[0] // 2, CHART_IN_CLIENT[1] + CHART_VISIBLE[1] // 2),
    "grid": (400, 80),
    "tab": (30, 10),
}

# (what, click first on, wheel over, notches (+ down, - up))
STEPS = [
    ("one notch down", None, "chart", 1),
    ("two notches down", None, "chart", 2),
    ("five notches down, pointer over the grid", None, "grid", 5),
    ("four notches up", None, "chart", -4),
    ("after a click into the grid: three notches", "grid", "chart", 3),
    ("after a click on the tab: one notch down", "tab", "chart", 1),
    ("20 notches up: past the top", None, "chart", -20),
]


def check_windows(opts, report):
    with Xvfb(opts.artifacts) as xvfb, winehost.WineProgram(opts, xvfb, name="windows") as prog:
        prog.find_window(timeout=60)
        _, seconds = prog.wait_for_chart(timeout=60)
        report.figure("start to the chart on screen", f"{seconds:.2f} s")
        x, y, width, height = prog.geometry()
        report.figure("client area on screen", f"{width}x{height} at {x},{y}")
        report.check((width, height) == (862, 606), "client area is 862 x 606", f"{width}x{height}")
        report.check(x >= FORM_POSITION[0] and y >= FORM_POSITION[1],
                     "client area lies inside a frame placed at the stored position", f"at {x},{y}")
        img = prog.screenshot("start")
        problems = initial_view_problems(img, prog.chart_origin)
        report.check(not problems, "the chart is drawn to the rules", problems)

        position = prog.chart_scroll_position()
        report.check(position == 0, "the chart starts at the top", f"at {position}")
        grid_focused = False
        for what, click, over, notches in STEPS:
            if click:
                prog.click(x + PLACES[click][0], y + PLACES[click][1])
                grid_focused = click == "grid"
            prog.wheel(notches, at=(x + PLACES[over][0], y + PLACES[over][1]))
            prog.wait_idle()
            moved = prog.chart_scroll_position()
            want = position if grid_focused else scrolled(position, notches)
            report.check(moved == want, f"[{what}] {position} -> {moved}",
                         f"want {want}; screenshot {prog.last_screenshot}")
            position = moved

        start = time.monotonic()
        code = prog.close()
        report.figure("Alt+F4 to exit", f"{time.monotonic() - start:.2f} s")
        report.check(code == 0, "Alt+F4 ends the program with exit code 0", f"exit code {code}")


if __name__ == "__main__":
    run_main("win32_e2e", winehost.parse_args(__doc__), check_windows)
