"""ruledchart at twice the scale Qt is asked for by the user on a bare X server
(QT_SCALE_FACTOR=2; or QT_ENABLE_HIGHDPI_SCALING=1 on a desktop of 192 pixels
per inch, where Qt scales by Xft.dpi / 96): Qt's scaling is the user's choice
and stays on, so every logical pixel is a 2 x 2 block of device pixels, the
chart starts at the first device column and row inside the scroll box's border,
and the border's 3-D edges are whole device pixels with nothing between them
and the chart.
"""

import time

from chart_rules import (CHART_IN_CLIENT, CLIENT_GEOMETRY, INITIAL_VIEW_POINTS, ROW_STEP, block_problems,
                         first_column_and_row, label_box)
from images import BLACK, GREY, colour_name
from processes import Xvfb
from program import Program, parse_args
from report import Failure, run_main

SCALE = 2
SHADOW = (160, 160, 160)     # the outer edge of the sunken border, top and left
# Device pixels from the scroll box's outer edge to the chart: outer edge, inner edge.
BORDER = (SHADOW,) * SCALE + (BLACK,) * SCALE
CHART_ROWS = 61              # rows of the chart checked along its left edge
CHART_COLUMNS = 60           # columns of the chart checked along its top edge
LABEL_LEFT = label_box(0)[0]  # the top row is dotted up to row 0's label box


def border_problems(img, origin):
    """The device pixels just left of and just above the chart, from the box's outer edge in."""
    problems = []
    for y in range(CHART_ROWS * SCALE):
        seen = tuple(img.pixel(origin[0] - len(BORDER) + i, origin[1] + y) for i in range(len(BORDER)))
        if seen != BORDER:
            problems.append(f"left border at device row {y} of the chart: "
                            f"{[colour_name(c) for c in seen]}")
    for x in range(CHART_COLUMNS * SCALE):
        seen = tuple(img.pixel(origin[0] + x, origin[1] - len(BORDER) + i) for i in range(len(BORDER)))
        if seen != BORDER:
            problems.append(f"top border at device column {x} of the chart: "
                            f"{[colour_name(c) for c in seen]}")
    return problems


def wait_for_chart(prog, origin, timeout=20.0):
    """Polls screenshots until the chart's first labelled and tick rows show at its origin."""
    deadline = time.monotonic() + timeout
    while True:
        img = prog.screenshot("waiting")
        seen = (img.pixel(*origin), img.pixel(origin[0], origin[1] + ROW_STEP * SCALE))
        if seen == (GREY, BLACK):
            return
        if time.monotonic() > deadline:
            raise Failure(f"no chart at screen {origin} after {timeout:.0f} s: its rows 0 and "
                          f"{ROW_STEP} start {[colour_name(c) for c in seen]}")
        time.sleep(0.1)


# (what, X resources, the program's environment on top of the server's)
CASES = [
    ("QT_SCALE_FACTOR=2", {}, {"QT_SCALE_FACTOR": str(SCALE)}),
    ("QT_ENABLE_HIGHDPI_SCALING=1 at Xft.dpi 192", {"Xft.dpi": 96 * SCALE}, {"QT_ENABLE_HIGHDPI_SCALING": "1"}),
]


def check_scale(opts, report):
    for what, resources, env in CASES:
        check_case(opts, report, what, resources, env)


def check_case(opts, report, what, resources, env):
    screen = tuple(2 * (g + s) for g, s in zip(CLIENT_GEOMETRY[:2], CLIENT_GEOMETRY[2:]))
    name = "scale-" + "-".join(env).lower()
    with Xvfb(opts.artifacts, size=screen) as xvfb:
        if resources:
            xvfb.merge_resources(resources)
        with Program(opts, xvfb, name=name, env={**xvfb.env(), **env}) as prog:
            check_program(report, what, prog)


def check_program(report, what, prog):
    print(f"with {what}:", flush=True)
    prog.find_window()
    geometry = prog.geometry()
    want = tuple(v * SCALE for v in CLIENT_GEOMETRY)
    if not report.check(geometry == want, f"client area at {SCALE}x is x,y,w,h = {want}",
                        f"saw {geometry}"):
        return
    origin = (geometry[0] + CHART_IN_CLIENT[0] * SCALE, geometry[1] + CHART_IN_CLIENT[1] * SCALE)
    wait_for_chart(prog, origin)
    prog.wait_idle()
    img = prog.screenshot("chart")

    problems = block_problems(img, origin, first_column_and_row(CHART_ROWS), SCALE)
    report.check(not problems, f"the chart's first device columns and rows are its first column "
                               f"and row, {SCALE}x{SCALE} blocks ({CHART_ROWS} rows, {LABEL_LEFT} "
                               f"columns)", problems[:8] + [f"screenshot {prog.last_screenshot}"])
    problems = block_problems(img, origin, INITIAL_VIEW_POINTS, SCALE)
    report.check(not problems, f"chart pixels at the top of the view are {SCALE}x{SCALE} blocks "
                               f"({len(INITIAL_VIEW_POINTS)} points)",
                 problems[:8] + [f"screenshot {prog.last_screenshot}"])
    problems = border_problems(img, origin)
    report.check(not problems, f"the scroll box's border is {len(BORDER)} whole device pixels "
                               f"(shadow, black) right up to the chart",
                 problems[:8] + [f"screenshot {prog.last_screenshot}"])

    code = prog.close(timeout=10)
    report.check(code == 0, "exits with code 0 after WM_DELETE_WINDOW",
                 f"exit code {code}; output: {prog.log_tail()}")


if __name__ == "__main__":
    run_main("e2e_scale", parse_args(__doc__), check_scale)
