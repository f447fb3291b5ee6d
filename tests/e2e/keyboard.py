"""The chart from the keyboard, as both platforms' end-to-end tests check it: a click
into the grid, then keys pressed as a person presses them (xdotool), each expected
position worked out from the rules: Down/Up one line (8 px), Page Down/Page Up one
page (the 476 px view), Home and End to either end, each held inside 0..14524, and
nothing moving while the grid has the focus."""

from chart_rules import CHART_VISIBLE, WHEEL_STEP, max_scroll_position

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


def check_keyboard(prog, report):
    """Runs STEPS on a program whose chart is on screen at the top and whose label digits are
    learned (Program.learn_label_digits), checking the position after each."""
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
