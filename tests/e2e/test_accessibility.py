"""The window as a screen reader sees it on Linux, through the desktop's
accessibility bus (AT-SPI), with real X input: the accessible tree at start-up
(every control's role and name, the chart's value and range) and the events a
reader follows: the focus at start-up on the page control's tab, Tab to the
grid and on to the chart, and for Down, Page Down, End, Home and a wheel notch
the chart's value, the rows in view (its name) and its scroll bar's value.
Nothing is announced when nothing moves (End at the bottom).

It runs in a private D-Bus session (dbus-run-session) with the accessibility
bus started in it, GSETTINGS_BACKEND=memory so that nothing reaches the user's
settings, and the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. The client
is Debian's python3-pyatspi.

Printed: the tree at start-up and after one Down, and the events of each step.
"""

import os
import sys
import time

from chart_rules import max_scroll_position
from processes import Xvfb, run
from program import Program, parse_args
from report import Failure, run_main
from screen_reader import CHART_HELP, GRID_HELP, LINE, chart_name, take_steps

SESSION_MARK = "RULEDCHART_ACCESSIBILITY_SESSION"
EVENTS = ("focus:", "object:state-changed:focused", "object:property-change:accessible-name",
          "object:property-change:accessible-value", "object:property-change:accessible-description")


def value_of(acc):
    """(current, minimum, maximum, step) of an object with a value, or None."""
    try:
        value = acc.queryValue()
    except NotImplementedError:
        return None
    return (int(value.currentValue), int(value.minimumValue), int(value.maximumValue),
            int(value.minimumIncrement))


class Reader:
    """What a screen reader hears of one program: its accessible tree and its events."""

    def __init__(self):
        import pyatspi                      # after the accessibility bus is up
        from gi.repository import GLib
        self.pyatspi, self.context = pyatspi, GLib.MainContext.default()
        self.events = []                    # (type, role, name, value, detail1), as they came
        pyatspi.Registry.registerEventListener(self._heard, *EVENTS)
        self.app = None

    def _heard(self, event):
        try:
            source = event.source
            self.events.append((event.type, source.getRoleName(), source.name, value_of(source),
                                event.detail1))
        except Exception as err:            # an object gone by now: still an event
            self.events.append((event.type, "?", str(err), None, event.detail1))

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, what, found, timeout=15.0):
        """Pumps events until found() is true; fails after timeout."""
        deadline = time.monotonic() + timeout
        while not found():
            if time.monotonic() > deadline:
                raise Failure(f"no {what} within {timeout:.0f} s; heard: {self.events[-12:]}")
            self.context.iteration(False)
            time.sleep(0.005)

    def find_application(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)

        def found():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == pid and app.childCount > 0:
                        self.app = app
                        return True
                except Exception:
                    continue
            return False
        self.wait(f"application of pid {pid} on the accessibility bus", found)
        return self.app

    def settle(self, prog):
        """Waits until the program is idle, then takes every event it sent before: a call to it
        answers only after the signals it sent earlier, which then are all here."""
        prog.wait_idle(quiet=0.3)
        # A method call (unlike the properties, which the client caches).
        self.app.getChildAtIndex(0).queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pump()

    def tree(self):
        """The tree below the application, depth first: (depth, role, name, description, value,
        focused, selected); the cells of Qt's table are left out."""
        rows = []

        def walk(acc, depth):
            states = acc.getState()
            rows.append((depth, acc.getRoleName(), acc.name, acc.description, value_of(acc),
                         states.contains(self.pyatspi.STATE_FOCUSED),
                         states.contains(self.pyatspi.STATE_SELECTED)))
            if acc.getRoleName() != "table":
                for i in range(acc.childCount):
                    child = acc.getChildAtIndex(i)
                    if child is not None:
                        walk(child, depth + 1)
        for i in range(self.app.childCount):
            walk(self.app.getChildAtIndex(i), 0)
        return rows

    def find(self, role):
        return next(acc for acc in self._all(self.app) if acc.getRoleName() == role)

    def _all(self, acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield child
                yield from self._all(child)


def expected_tree(top, focused):
    """The tree as the window shows it with the chart at `top` and the focus on the page tab
    ("tab") or the chart ("chart")."""
    value = (top, 0, max_scroll_position(), LINE)
    return [
        (0, "frame", "Form1", "", None, False, False),
        (1, "page tab list", "Pages", "", None, False, False),
        (2, "page tab", "TabSheet2", "", None, focused == "tab", True),
        (2, "panel", "TabSheet2", "", None, False, False),
        (3, "panel", "Panel1", "", None, False, False),
        (4, "panel", "Panel2", "", None, False, False),
        (5, "filler", "", "", None, False, False),
        (6, "table", "Data grid, 0 rows", GRID_HELP, None, False, False),
        (4, "chart", chart_name(top), CHART_HELP, value, focused == "chart", False),
        (5, "scroll bar", "Vertical scroll bar", "", value, False, False),
    ]


def print_tree(title, rows):
    print(f"{title}:")
    for depth, role, name, description, value, focused, selected in rows:
        extra = "".join([f" value={value[0]} range={value[1]}..{value[2]} step={value[3]}" if value else "",
                         " focused" if focused else "", " selected" if selected else ""])
        print(f"  {'  ' * depth}{role} {name!r}{extra}")


def print_events(title, events):
    print(f"events of {title}:")
    for kind, role, name, value, detail in events:
        print(f"  {kind}({detail}) {role} {name!r}{f' value={value[0]}' if value else ''}")


def check_accessibility(opts, report):
    run(["/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], timeout=30)
    reader = Reader()
    with Xvfb(opts.artifacts) as xvfb:
        env = dict(xvfb.env(), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", GSETTINGS_BACKEND="memory")
        with Program(opts, xvfb, name="accessibility", env=env) as prog:
            prog.find_window()
            reader.find_application(prog.pid)
            reader.settle(prog)

            # Start-up: the focus is announced on the page control's tab, and that is the last word.
            focus = [e for e in reader.events if e[0] == "focus:"]
            report.check(focus and focus[-1][1:3] == ("page tab", "TabSheet2"),
                         "at start-up the focus is announced on the page tab 'TabSheet2'", f"focus events {focus}")
            print_events("start-up", reader.events)
            tree = reader.tree()
            print_tree("tree at start-up", tree)
            report.check(tree == expected_tree(0, "tab"), "the tree at start-up",
                         [*map(str, tree), "want", *map(str, expected_tree(0, "tab"))])

            def step(title, keys=None, wheel=0):
                first = len(reader.events)
                if keys:
                    prog.xdotool("key", "--delay", 40, *keys)
                if wheel:
                    prog.wheel(wheel)
                reader.settle(prog)
                heard = reader.events[first:]
                print_events(title, heard)
                return heard

            def check_focus(title, keys, role, name):
                heard = step(title, keys)
                focus = [e[1:3] for e in heard if e[0] == "focus:"]
                report.check(focus and focus[-1] == (role, name), f"[{title}] the focus is announced on the {role} {name!r}",
                             f"focus events {focus}")

            def check_move(title, top, keys=None, wheel=0):
                heard = step(title, keys, wheel)
                chart = [(kind, name, value) for kind, role, name, value, _ in heard if role == "chart"]
                bar = [(kind, value) for kind, role, _, value, _ in heard if role == "scroll bar"]
                value = (top, 0, max_scroll_position(), LINE)
                report.check(("object:property-change:accessible-value", chart_name(top), value) in chart
                             and ("object:property-change:accessible-name", chart_name(top), value) in chart,
                             f"[{title}] the chart's value {top} and its rows in view {chart_name(top)!r} are announced",
                             f"chart events {chart}")
                report.check(("object:property-change:accessible-value", value) in bar,
                             f"[{title}] its scroll bar's value {top} is announced", f"scroll bar events {bar}")

            def check_still(title, keys):
                heard = step(title, keys)
                moved = [e for e in heard if e[1] in ("chart", "scroll bar")]
                report.check(not moved, f"[{title}] nothing moves and nothing is announced", f"heard {moved}")

            def check_tree_after_down():
                tree = reader.tree()
                print_tree("tree after one Down", tree)
                report.check(tree == expected_tree(LINE, "chart"), "the tree after one Down",
                             [*map(str, tree), "want", *map(str, expected_tree(LINE, "chart"))])

            take_steps(check_focus, check_move, check_still, check_tree_after_down)
            report.check(prog.close() == 0, "the program ends with exit code 0")


def in_private_session():
    """Runs this script again inside a D-Bus session of its own, unless it already is."""
    if os.environ.get(SESSION_MARK) == "1":
        return
    env = dict(os.environ, GSETTINGS_BACKEND="memory", **{SESSION_MARK: "1"})
    os.execve("/usr/bin/dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv], env)


if __name__ == "__main__":
    in_private_session()
    run_main("e2e_accessibility", parse_args(__doc__), check_accessibility)
