"""ruledchart on Wayland with a seat: weston's X11 back end, nested in a private
Xvfb, turns xdotool's pointer and wheel into Wayland input for the program
(Qt's wayland platform).

Every wheel notch moves the chart exactly one 8-px line there too, and a click
on the close button of the title bar (drawn by Qt itself, since weston leaves
decorations to its clients) ends the program with exit code 0.  That button is
how a user closes a window on weston: none of weston 10's shells ever asks a
client to close its window.

Every expected position is worked out from the rules (chart_rules.scrolled).
Printed: the step per notch.
"""

from chart_rules import WHEEL_STEP, scrolled
from processes import Xvfb
from program import parse_args
from report import run_main
import wayland as w

# (what, notches (+ down, - up))
STEPS = [
    ("one notch down", 1),
    ("one more notch down", 1),
    ("three notches down", 3),
    ("one notch up", -1),
    ("ten notches up: past the top", -10),
]


def check_wayland_seat(opts, report):
    with Xvfb(opts.artifacts) as xvfb, w.Weston(opts.artifacts, nested_in=xvfb) as weston, \
            w.WaylandProgram(opts, weston, name="wayland-seat") as prog:
        # Weston draws its cursor into the output: keep it off the chart while looking for it.
        prog.park_pointer()
        prog.find_chart()
        prog.wait_for_chart()
        position = prog.chart_scroll_position()
        report.check(position == 0, "the chart starts at the top", f"at {position}")
        steps_seen = set()
        for what, notches in STEPS:
            # The wheel turns over the middle of the chart; the cursor then hides
            # none of the rows' first pixels and labels that give the position.
            prog.wheel(notches)
            prog.wait_idle()
            moved = prog.chart_scroll_position()
            want = scrolled(position, notches)
            report.check(moved == want, f"[{what}] {position} -> {moved}",
                         f"want {want}; screenshot {prog.last_screenshot}")
            if moved != position and want == position + notches * WHEEL_STEP:
                steps_seen.add((moved - position) / notches)
            position = moved
        report.figure("step per notch, from every move that was not held at an end",
                      " / ".join(f"{s:g} px" for s in sorted(steps_seen)) or "none measured")

        code = prog.close(timeout=10)
        report.check(code == 0, "exits with code 0 after a click on the title bar's close button",
                     f"exit code {code}; output: {prog.log_tail()}")
        said = prog.log_tail()
        report.check(said == "(empty)", "the program printed nothing", f"it printed: {said}")


if __name__ == "__main__":
    run_main("e2e_wayland_seat", parse_args(__doc__), check_wayland_seat)
