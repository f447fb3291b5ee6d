"""The mouse wheel on ruledchart's window, with real X input: every notch moves
the chart exactly one step (8 px), whatever the pointer is over, as long as
the focus is not on the grid; a click into the grid gives the wheel to the
grid (nothing scrolls), a click on the tab or on the chart gives it back.  The chart stops at
the top and at the bottom (15000 - 476 = 14524), also under bursts of notches.

Every expected position is worked out from the rules: one step per notch,
held inside 0..14524 (chart_rules.scrolled).  Printed: each move and the step.
"""

from chart_rules import CHART_IN_CLIENT, CHART_VISIBLE, WHEEL_STEP, scrolled
from processes import Xvfb
from program import Program, parse_args
from report import run_main

# Pointer places, as offsets into the window's client area.
PLACES = {
    "chart": (CHART_IN_CLIENT[0] + CHART_VISIBLE[0] // 2, CHART_IN_CLIENT[1] + CHART_VISIBLE[1] // 2),
    "grid": (400, 80),          # the grid's empty area, below its title row
    "tab row": (300, 12),       # beside the tab, above the page
    "tab": (30, 12),            # on the tab 'TabSheet2'
}

LEARN = "learn the label digits (100 notches down and back)"

# (what, click first on, wheel over, notches (+ down, - up), ms between notches)
STEPS = [
    ("one notch down", None, "chart", 1, 40),
    ("two notches down", None, "chart", 2, 40),
    ("five notches down, pointer over the grid", None, "grid", 5, 40),
    ("13 notches down, pointer over the tab row", None, "tab row", 13, 40),
    ("four notches up", None, "chart", -4, 40),
    ("after a click into the grid: one notch, pointer over the grid", "grid", "grid", 1, 40),
    ("grid focused: three notches, pointer over the chart", None, "chart", 3, 40),
    ("after a click on the tab: one notch down", "tab", "chart", 1, 40),
    ("after a click on the chart: two notches down", "chart", "chart", 2, 40),
    ("20 notches up: past the top", None, "chart", -20, 40),
    ("one notch up at the top", None, "chart", -1, 40),
    (LEARN, None, None, 0, 0),
    ("burst of 1900 notches down", None, "chart", 1900, 0),
    ("one notch down at the bottom", None, "chart", 1, 40),
    ("one notch up from the bottom", None, "chart", -1, 40),
    ("burst of 1900 notches up", None, "chart", -1900, 0),
]


def check_wheel(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="wheel") as prog:
        prog.find_window()
        prog.wait_for_chart()
        cx, cy, _, _ = prog.geometry()
        grid_focused = False        # focus starts on the tab control
        position = prog.chart_scroll_position()
        report.check(position == 0, "the chart starts at the top", f"at {position}")
        steps_seen = set()
        for what, click, over, notches, delay in STEPS:
            if what == LEARN:
                print(f"then: {what}", flush=True)
                prog.learn_label_digits()
                continue
            if click:
                prog.click(cx + PLACES[click][0], cy + PLACES[click][1])
                grid_focused = click == "grid"
            prog.wheel(notches, at=(cx + PLACES[over][0], cy + PLACES[over][1]), delay=delay)
            prog.wait_idle()
            moved = prog.chart_scroll_position()
            want = position if grid_focused else scrolled(position, notches)
            report.check(moved == want, f"[{what}] {position} -> {moved}",
                         f"want {want}; screenshot {prog.last_screenshot}")
            free = scrolled(position, notches) == position + notches * WHEEL_STEP
            if moved != position and free:
                steps_seen.add((moved - position) / notches)
            position = moved
        report.figure("step per notch, from every move that was not held at an end",
                      " / ".join(f"{s:g} px" for s in sorted(steps_seen)) or "none measured")


if __name__ == "__main__":
    run_main("e2e_wheel", parse_args(__doc__), check_wheel)
