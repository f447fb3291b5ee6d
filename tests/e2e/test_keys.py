"""The chart from the keyboard, with real X input: Tab moves the focus from the
grid to the chart, and then Down/Up move it one line (8 px), Page Down/Page Up
one page (the 476 px view), Home and End to either end (0 and 15000 - 476 =
14524), each held inside that range.  While the grid has the focus the keys
leave the chart alone.

Every expected position is worked out from those rules.  Printed: each move.
"""

from chart_rules import CHART_VISIBLE, WHEEL_STEP, max_scroll_position
from processes import Xvfb
from program import Program, parse_args
from report import run_main

GRID = (400, 80)    # the grid's empty area, below its title row, in the client area

LINE = WHEEL_STEP
PAGE = CHART_VISIBLE[1]


def moved(position, key):
    """Where a key takes the chart from position."""
    top, bottom = 0, max_scroll_position()
    step = {"Down": LINE, "Up": -LINE, "Next": PAGE, "Prior": -PAGE}
    if key == "Home":
        return top
    if key == "End":
        return bottom
    return min(bottom, max(top, position + step[key]))


# (what, keys pressed, whether the chart has the focus for them)
STEPS = [
    ("grid focused: Page Down", ["Next"], False),
    ("Tab to the chart, then Page Down", ["Tab", "Next"], True),
    ("Down", ["Down"], True),
    ("Page Up", ["Prior"], True),
    ("Up", ["Up"], True),
    ("Up at the top", ["Up"], True),
    ("End", ["End"], True),
    ("Down at the bottom", ["Down"], True),
    ("Page Down at the bottom", ["Next"], True),
    ("Up", ["Up"], True),
    ("Home", ["Home"], True),
]


def check_keys(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="keys") as prog:
        prog.find_window()
        prog.wait_for_chart()
        prog.learn_label_digits()
        cx, cy, _, _ = prog.geometry()
        prog.click(cx + GRID[0], cy + GRID[1])
        position = prog.chart_scroll_position()
        report.check(position == 0, "the chart starts at the top", f"at {position}")
        for what, keys, chart_focused in STEPS:
            prog.xdotool("key", "--delay", 40, *keys)
            prog.wait_idle()
            want = moved(position, keys[-1]) if chart_focused else position
            now = prog.chart_scroll_position(previous=position if want != position else None)
            report.check(now == want, f"[{what}] {position} -> {now}",
                         f"want {want}; screenshot {prog.last_screenshot}")
            position = now


if __name__ == "__main__":
    run_main("e2e_keys", parse_args(__doc__), check_keys)
