"""ruledchart.exe under Wine on a private Xvfb, scrolled through the whole chart as a
person would: a fast turn of the wheel (1900 notches, 2 ms apart) from the top to the
bottom (looked at as soon as the turn ends, and again once the program is idle), and then,
with the chart focused by Tab, Page Down from the top through every
page to the bottom.  After each, and at every page, the view must follow the drawing
rules at its position: the rows' phase, a grey labelled row every 50 px, a tick every
10 px and the labels, which must read as the position.

Printed: each position reached.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from chart_rules import CHART_VISIBLE, max_scroll_position, scrolled, scrolled_view_problems  # noqa: E402
from processes import Xvfb  # noqa: E402
from report import run_main  # noqa: E402

GRID = (400, 80)    # the grid's empty area, in the client area
BOTTOM = max_scroll_position()


def check_view(prog, report, what, want):
    """The chart shows `want`, drawn to the rules there."""
    img = prog.screenshot("view")
    problems = scrolled_view_problems(img, prog.chart_origin, want)
    report.check(not problems, f"[{what}] the view at {want} is drawn to the rules",
                 f"{problems[:3]}; screenshot {prog.last_screenshot}")
    position = prog.read_scroll_position(img)
    report.check(position == want, f"[{what}] its labels read {position}",
                 f"want {want}; screenshot {prog.last_screenshot}")


def check_deep(opts, report):
    with Xvfb(opts.artifacts) as xvfb, winehost.WineProgram(opts, xvfb, name="deep") as prog:
        prog.find_window(timeout=60)
        prog.wait_for_chart(timeout=60)
        prog.learn_label_digits()

        notches = 1900
        prog.wheel(notches, delay=2)
        # At once, as a person looks: the program may still be working through the burst, but
        # whatever position it shows must be drawn right there.
        img = prog.screenshot("burst")
        position = prog.read_scroll_position(img)
        problems = scrolled_view_problems(img, prog.chart_origin, position)
        report.check(not problems, f"[right after the burst] the view at {position} is drawn to the rules",
                     f"{problems[:3]}; screenshot {prog.last_screenshot}")
        prog.wait_idle()
        check_view(prog, report, f"{notches} notches down from the top", scrolled(0, notches))

        x, y, _, _ = prog.geometry()
        prog.click(x + GRID[0], y + GRID[1])
        prog.press("Tab")
        prog.press("Home")
        prog.wait_idle()
        check_view(prog, report, "Tab to the chart, Home", 0)
        position, pages = 0, 0
        while position < BOTTOM:
            prog.press("Next")
            prog.wait_idle()
            position = min(BOTTOM, position + CHART_VISIBLE[1])
            pages += 1
            check_view(prog, report, f"Page Down {pages}", position)
        report.figure("pages from the top to the bottom", str(pages))


if __name__ == "__main__":
    run_main("win32_e2e_deep", winehost.parse_args(__doc__), check_deep)
