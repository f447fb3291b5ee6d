"""Floods of wheel notches on ruledchart's real window, sent with xdotool as
fast as it can (no delay between notches), some from several xdotool
processes at once.  After each flood the chart is exactly where the rules
take it: one 8 px step per notch, each step held inside 0..14524
(chart_rules.scrolled) -- no notch lost, none counted twice.  Memory does not
keep growing after a warm-up flood, and a window manager's close request sent right after a
10 000-notch flood is honoured (exit code 0) sooner than that flood took to
send.

Both limits are measured against this run itself: memory against a baseline
taken after a first, warm-up flood, and the close against the flood's own
sending time, so that a loaded machine moves that limit with the figure.

Printed figures: the position after every flood, resident memory at the
baseline and after, and the time from the flood's end to the program's exit.

A program built with AddressSanitizer keeps freed memory in quarantine and
runs several times slower: there the memory is only printed, and the close
may take three times the flood's sending time.
"""

import subprocess
import time

from chart_rules import WHEEL_STEP, max_scroll_position, scrolled
from processes import Xvfb, built_with_address_sanitizer, tool
from program import Program, parse_args
from report import Failure, run_main

# (what, groups sent one after another; the notches of one group (+ down, - up)
# go out at the same time, each number from its own xdotool process)
# The first flood is the warm-up: the memory baseline is taken after it.
WARM_UP = ("10 000 down in one burst, then 1000 up", [[10000], [-1000]])
FLOODS = [
    WARM_UP,
    ("500 down and 500 up at the same time", [[500, -500]]),
    ("1000 down, then 300 up", [[1000], [-300]]),
    ("3000 up: past the top", [[-3000]]),
    ("10 000 down from four xdotool processes at once", [[2500] * 4]),
    ("the warm-up again: 10 000 down in one burst, then 1000 up", [[10000], [-1000]]),
]
# Sent last, with the close request right behind it.
CLOSING_FLOOD = -10000

# Resident memory after the warm-up flood is the baseline: start-up, the first
# paint buffers and the first backlog are behind it.  The program keeps nothing
# per notch; what may still stay is allocator slack from a larger X event
# backlog (a 10 000-notch flood is 20 000 button events, about 2 MB of event
# data if they are read in one go), and the backlog grows when the machine is
# loaded: +0.1 MiB on an idle machine, +5.1 MiB with CTest running other tests
# beside it.  A leak of some 320 bytes a notch over the 26 300 notches after the
# baseline exceeds the limit.
RSS_GROWTH_LIMIT_KIB = 8 * 1024
# The close request, sent right behind a flood, is honoured within this many
# times the time the flood took to send (the sending is load-bound like the
# program); under AddressSanitizer, CLOSE_FACTOR_SANITIZED times.
CLOSE_FACTOR = 1.0
CLOSE_FACTOR_SANITIZED = 3.0


def expected_after(position, group):
    """Where one group takes the chart.  Notches sent at the same time arrive in
    any order, so a mixed group must not be able to reach either end."""
    if all(n > 0 for n in group) or all(n < 0 for n in group):
        return scrolled(position, sum(group))
    lowest = position + WHEEL_STEP * sum(n for n in group if n < 0)
    highest = position + WHEEL_STEP * sum(n for n in group if n > 0)
    if lowest < 0 or highest > max_scroll_position():
        raise ValueError(f"group {group} from {position} may reach an end: its outcome depends on the order")
    return position + WHEEL_STEP * sum(group)


def send_together(prog, group):
    """Sends each number of notches from its own xdotool process, all at once."""
    procs = [subprocess.Popen([tool("xdotool"), "click", "--repeat", str(abs(n)), "--delay", "0",
                               "5" if n > 0 else "4"], env=prog.xvfb.env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for n in group]
    problems = []
    for proc, n in zip(procs, group):
        try:
            _, err = proc.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            proc.kill()
            _, err = proc.communicate()
        if proc.returncode != 0:
            problems.append(f"xdotool sending {n} notches exited {proc.returncode}: {err.decode(errors='replace')}")
    if problems:
        raise Failure("; ".join(problems))


def check_flood(opts, report):
    sanitized = built_with_address_sanitizer(opts.exe)
    close_factor = CLOSE_FACTOR_SANITIZED if sanitized else CLOSE_FACTOR
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="flood") as prog:
        prog.find_window()
        prog.wait_for_chart()
        prog.learn_label_digits()
        prog.wheel(0)               # no notches: only brings the pointer over the chart
        prog.wait_idle(quiet=1.0)
        rss_start = prog.rss_kib()
        rss_baseline = None
        position = prog.chart_scroll_position()

        for what, groups in FLOODS:
            want, started = position, time.monotonic()
            for group in groups:
                want = expected_after(want, group)
                send_together(prog, group)
            sent = time.monotonic() - started
            quiet = 0.5
            busy = prog.wait_idle(quiet=quiet) - quiet
            seen = prog.chart_scroll_position()
            report.check(seen == want, f"[{what}] {position} -> {seen}",
                         f"want {want}; screenshot {prog.last_screenshot}")
            report.figure(f"[{what}] sent in", f"{sent:.2f} s; program and X server idle "
                                               f"{max(busy, 0):.2f} s (+-0.05) after the last notch went out")
            position = seen
            if (what, groups) == WARM_UP and rss_baseline is None:
                prog.wait_idle(quiet=1.0)
                rss_baseline = prog.rss_kib()

        prog.wait_idle(quiet=1.0)
        rss_after = prog.rss_kib()
        growth = rss_after - rss_baseline
        report.figure("resident memory before the floods", f"{rss_start / 1024:.1f} MiB")
        report.figure("resident memory after the warm-up flood (baseline)", f"{rss_baseline / 1024:.1f} MiB")
        report.figure("resident memory after the floods, settled", f"{rss_after / 1024:.1f} MiB")
        if sanitized:
            print(f"memory growth not checked under AddressSanitizer (grew {growth / 1024:+.1f} MiB)",
                  flush=True)
        else:
            report.check(growth <= RSS_GROWTH_LIMIT_KIB,
                         f"after the warm-up, memory grows by at most {RSS_GROWTH_LIMIT_KIB // 1024} MiB",
                         f"grew {growth / 1024:+.1f} MiB")

        started = time.monotonic()
        send_together(prog, [CLOSING_FLOOD])
        flood_end = time.monotonic()
        sending = flood_end - started
        close_limit = close_factor * sending
        code = prog.close(timeout=max(10.0, 2 * close_limit))
        latency = time.monotonic() - flood_end
        report.figure(f"flood of {abs(CLOSING_FLOOD)} notches, then WM_DELETE_WINDOW: exit after",
                      f"{latency:.3f} s (the flood took {sending:.2f} s to send)")
        report.check(code == 0, "exit code 0 after the close request", f"exit code {code}")
        report.check(latency <= close_limit, f"the close request is honoured within {close_factor:g} x the "
                                             f"flood's sending time ({close_limit:.2f} s) of its end",
                     f"took {latency:.3f} s")


if __name__ == "__main__":
    run_main("e2e_flood", parse_args(__doc__), check_flood)
