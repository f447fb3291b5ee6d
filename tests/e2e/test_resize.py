"""ruledchart's window resized from outside, directly (there is no window
manager): bursts of 1000 resizes, cycling through tiny, huge, the design
size and a small size, once as fast as xdotool sends them and once 5 ms
apart (so that the program lays out and paints most sizes on the way).
After each burst the program is alive, and back at its
design size the window shows exactly the pixels it showed before the burst,
at the same scroll position; the wheel still moves the chart one step.
Then, scrolled to the bottom, a taller window keeps the chart's last row at
the bottom of the view, with no gap below it: the position becomes
15000 - (new view height), the view being the client area less 130 px.

Printed figures: the positions read, the view height, how long the bursts
took and the peak resident memory (the huge sizes need a large backing store).
"""

import time

from chart_rules import (CHART_SIZE, CHART_VISIBLE, CLIENT_GEOMETRY, LABEL_STEP, VIEW_HEIGHT_MARGIN,
                         max_scroll_position, row_phase, scrolled)
from images import diff_regions
from processes import Xvfb
from program import Program, parse_args
from report import Failure, run_main

DESIGN = CLIENT_GEOMETRY[2:]
# xdotool leaves a side of 0 as it is (X has no empty windows), so "0 0" is sent
# as asked but does not change the size.
CYCLE = [(0, 0), (1, 1), (8000, 8000), DESIGN, (400, 300)]
RESIZES = 1000
# (what, seconds between resizes)
BURSTS = [("at once", 0), ("5 ms apart", 0.005)]
TALLER = (DESIGN[0], 800)      # the view's bottom stays on the 1280x1024 screen


def position_after(prog, report, what, before, notches, view_height=CHART_VISIBLE[1]):
    prog.wheel(notches, delay=40 if abs(notches) < 50 else 0)
    prog.wait_idle()
    seen = prog.chart_scroll_position()
    want = scrolled(before, notches, view_height)
    report.check(seen == want, f"[{what}] {before} -> {seen}", f"want {want}; screenshot {prog.last_screenshot}")
    return seen


def resize_burst(prog, report, what, pause, position):
    """One burst, then back to the design size; returns the new scroll position."""
    cx, cy, cw, ch = prog.geometry()
    before = prog.screenshot("before-" + what.replace(" ", "-")).region(cx, cy, cw, ch)
    commands = []
    for i in range(RESIZES):
        commands += ["windowsize", prog.window, *CYCLE[i % len(CYCLE)]]
        if pause:
            commands += ["sleep", pause]
    started = time.monotonic()
    prog.xdotool(*commands, timeout=60 + RESIZES * pause * 4)
    report.figure(f"[{what}] {RESIZES} resizes sent in", f"{time.monotonic() - started:.2f} s")
    prog.wait_idle()
    report.check(prog.proc.poll() is None, f"[{what}] alive after {RESIZES} resizes",
                 f"exit code {prog.proc.poll()}; output: {prog.log_tail()}")
    last = CYCLE[(RESIZES - 1) % len(CYCLE)]
    size = prog.geometry()[2:]
    report.check(size == last, f"[{what}] the burst ran to its end: the window is {last[0]}x{last[1]}",
                 f"saw {size[0]}x{size[1]}")

    prog.set_client_size(*DESIGN)
    prog.wait_idle()
    geometry = prog.geometry()
    report.check(geometry == CLIENT_GEOMETRY, f"[{what}] back at the design size: client area {CLIENT_GEOMETRY}",
                 f"saw {geometry}")
    after = prog.screenshot("after-" + what.replace(" ", "-")).region(*geometry)
    count, first = diff_regions(before, after, cw)
    report.check(count == 0, f"[{what}] the window shows the same pixels as before the burst",
                 f"{count} pixels differ, first at client {first}; {prog.last_screenshot}")
    return position_after(prog, report, f"{what}: one notch down after the burst", position, 1)


def check_resize(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="resize") as prog:
        prog.find_window()
        prog.wait_for_chart()
        prog.learn_label_digits()
        position = position_after(prog, report, "37 notches down before the bursts", 0, 37)
        for what, pause in BURSTS:
            position = resize_burst(prog, report, what, pause, position)
        report.figure("peak resident memory after the bursts", f"{prog.peak_rss_kib() / 1024:.0f} MiB")

        position = position_after(prog, report, "burst of 1900 notches down", position, 1900)
        prog.set_client_size(*TALLER)
        prog.wait_idle()
        geometry = prog.geometry()
        report.check(geometry[2:] == TALLER, f"resized to {TALLER[0]}x{TALLER[1]}", f"saw {geometry}")
        view = geometry[3] - VIEW_HEIGHT_MARGIN
        report.figure("view height in the taller window", f"{view} px")
        img = prog.screenshot("taller")
        seen = prog.read_scroll_position(img)
        want = max_scroll_position(view)
        report.check(seen == want, f"at the bottom, a taller window moves the chart {position} -> {seen}",
                     f"want {want} (chart height {CHART_SIZE[1]} - view {view}); {prog.last_screenshot}")
        try:
            phase = row_phase(img, prog.chart_origin, height=view)
            rows_ok, detail = phase == seen % LABEL_STEP, f"rows say {phase} mod {LABEL_STEP}"
        except Failure as err:
            rows_ok, detail = False, str(err)
        report.check(rows_ok, f"all {view} view rows follow the chart, down to its last row",
                     f"{detail}; {prog.last_screenshot}")
        position = position_after(prog, report, "one notch down at the new bottom", seen, 1, view)
        position_after(prog, report, "one notch up from the new bottom", position, -1, view)


if __name__ == "__main__":
    run_main("e2e_resize", parse_args(__doc__), check_resize)
