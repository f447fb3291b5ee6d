"""ruledchart.exe under Wine as a screen reader sees it through Microsoft Active
Accessibility, from another process (tests/win32/accessibility_client.cpp): the
accessible objects of the window's controls at start-up and after one Down
(role, name, value, description), and the events with real X input: the focus
at start-up and for Tab to the grid and on to the chart, and for Down, Page
Down, End, Home and a wheel notch the chart's value, the rows in view (its
name) and its scroll bar's value. Nothing is announced when nothing moves.

The page control is the system's tab control and keeps the system's object,
whose page tabs are its children 1, 2, ...: the start-up focus is announced on
child 1, the current page's tab. Windows' object names that child "TabSheet2"
(role page tab); Wine's has no such children, so here the event is checked for
the window and the child it names, and the tab control's own object is taken
as the system gives it.

Printed: the tree at start-up and after one Down, and the events of each step.
"""

import os
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from processes import Xvfb, stop_group  # noqa: E402
from report import Failure, run_main  # noqa: E402
from screen_reader import CHART_HELP, GRID_HELP, LINE, chart_name, take_steps  # noqa: E402

OUR_WINDOWS = "RuledChartControl"
TAB_CONTROL = "SysTabControl32"


class Client:
    """The accessibility client, run under Wine beside the program, answering commands."""

    def __init__(self, opts, xvfb):
        self.proc = subprocess.Popen([winehost.WINE_RUN, opts.prefix, opts.client], env=xvfb.env(),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.buffer = b""
        first = self._line(timeout=60.0)
        if first != "ready":
            raise Failure(f"the accessibility client said {first!r}, not 'ready'")

    def _line(self, timeout=30.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise Failure(f"the accessibility client said nothing within {timeout:.0f} s")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise Failure(f"the accessibility client ended ({self.proc.poll()})")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode("utf-8", "replace").rstrip("\r")

    def ask(self, command):
        """The lines of the answer to one command, split at the tabs."""
        self.proc.stdin.write(command.encode() + b"\n")
        self.proc.stdin.flush()
        lines = []
        while (line := self._line()) != "end":
            lines.append(tuple(line.split("\t")))
        return lines

    def close(self):
        try:
            self.ask("quit")
        except (Failure, BrokenPipeError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            stop_group(self.proc, grace=1.0)


def expected_tree(top, focused):
    """(depth, window class, role, name, value, description, states) as the window shows it with the
    chart at `top`, the focus on the chart when `focused`; the tab control as the system describes it."""
    chart_states = "focused" if focused else ""
    return [
        ("0", OUR_WINDOWS, "client", "Form1", "", "", ""),
        ("1", TAB_CONTROL, "(the system's)"),
        ("2", OUR_WINDOWS, "pane", "TabSheet2", "", "", ""),
        ("3", OUR_WINDOWS, "pane", "Panel1", "", "", ""),
        ("4", OUR_WINDOWS, "pane", "Panel2", "", "", ""),
        ("5", OUR_WINDOWS, "table", "Data grid, 0 rows", "", GRID_HELP, ""),
        ("4", OUR_WINDOWS, "chart", chart_name(top), str(top), CHART_HELP, chart_states),
        ("5", "", "scroll bar", "Vertical scroll bar", str(top), "", ""),
    ]


def our_tree(lines):
    """The tree's lines of our windows and their parts, and the tab control's, whose object and other
    child windows are the system's."""
    kept = []
    for line in lines:
        if line[1] == TAB_CONTROL:
            kept.append((line[0], TAB_CONTROL, "(the system's)"))
        elif line[1] in (OUR_WINDOWS, ""):
            kept.append(line)
    return kept


def print_lines(title, lines):
    print(f"{title}:")
    for line in lines:
        print("  " + " | ".join(line))


def check_accessibility(opts, report):
    with Xvfb(opts.artifacts) as xvfb:
        client = Client(opts, xvfb)
        try:
            with winehost.WineProgram(opts, xvfb, name="accessibility") as prog:
                prog.find_window(timeout=60)
                prog.wait_for_chart(timeout=60)
                run_steps(prog, client, report)
        finally:
            client.close()


def run_steps(prog, client, report):
    def heard(title):
        prog.wait_idle(quiet=0.3)
        events = client.ask("events")
        print_lines(f"events of {title}", events)
        return events

    start = heard("start-up")
    focus = [e for e in start if e[0] == "focus"]
    report.check(focus and focus[-1][1:3] == (TAB_CONTROL, "1"),
                 "at start-up the focus is announced on the tab control's child 1, the current page's tab",
                 f"focus events {focus}")
    lines = client.ask("tree")
    print_lines("tree at start-up", lines)
    tree = our_tree(lines)
    report.check(tree == expected_tree(0, False), "the tree at start-up",
                 [*map(str, tree), "want", *map(str, expected_tree(0, False))])

    def step(title, keys=None, wheel=0):
        if keys:
            prog.xdotool("key", "--delay", 40, *keys)
        if wheel:
            prog.wheel(wheel)
        return heard(title)

    def check_focus(title, keys, role, name):
        focus = [e[3:5] for e in step(title, keys) if e[0] == "focus"]
        report.check(focus and focus[-1] == (role, name), f"[{title}] the focus is announced on the {role} {name!r}",
                     f"focus events {focus}")

    def check_move(title, top, keys=None, wheel=0):
        events = step(title, keys, wheel)
        want = [("value", OUR_WINDOWS, "0", "chart", chart_name(top), str(top)),
                ("name", OUR_WINDOWS, "0", "chart", chart_name(top), str(top)),
                ("value", OUR_WINDOWS, "1", "scroll bar", "Vertical scroll bar", str(top))]
        report.check(all(e in events for e in want),
                     f"[{title}] the chart's value {top}, its rows in view and its scroll bar's value are announced",
                     [*map(str, events), "want", *map(str, want)])

    def check_still(title, keys):
        moved = [e for e in step(title, keys) if e[3] in ("chart", "scroll bar")]
        report.check(not moved, f"[{title}] nothing moves and nothing is announced", f"heard {moved}")

    def check_tree_after_down():
        lines = client.ask("tree")
        print_lines("tree after one Down", lines)
        tree = our_tree(lines)
        report.check(tree == expected_tree(LINE, True), "the tree after one Down",
                     [*map(str, tree), "want", *map(str, expected_tree(LINE, True))])

    take_steps(check_focus, check_move, check_still, check_tree_after_down)
    report.check(prog.close() == 0, "the program ends with exit code 0")


def extra_args(ap):
    ap.add_argument("--client", required=True, help="accessibility_client.exe")


if __name__ == "__main__":
    opts = winehost.parse_args(__doc__, extra_args)
    opts.client = os.path.abspath(opts.client)
    run_main("win32_accessibility", opts, check_accessibility)
