"""Floods of wheel notches on ruledchart's real window, sent with xdotool as
fast as it can (no delay between notches), some from several xdotool
processes at once.  After each flood the chart is exactly where the rules
take it: one 8 px step per notch, each step held inside 0..14524
(harness.scrolled) -- no notch lost, none counted twice.  Memory does not
grow, and a window manager's close request sent right after a 10 000-notch
flood is honoured (exit code 0) within 1 s of the flood's end.

Printed figures: the position after every flood, resident memory before
and after, and the time from the flood's end to the program's exit.

A program built with AddressSanitizer keeps freed memory in quarantine and
runs several times slower: there the memory is only printed, and the close
is held to a 10 s hang limit instead.
"""

import subprocess
import sys
import time

import harness as h

# (what, groups sent one after another; the notches of one group (+ down, - up)
# go out at the same time, each number from its own xdotool process)
FLOODS = [
    ("1000 down, then 300 up", [[1000], [-300]]),
    ("500 down and 500 up at the same time", [[500, -500]]),
    ("3000 up: past the top", [[-3000]]),
    ("10 000 down in one burst, then 1000 up", [[10000], [-1000]]),
    ("10 000 down from four xdotool processes at once", [[2500] * 4]),
]
# Sent last, with the close request right behind it.
CLOSING_FLOOD = -10000

# Resident memory may grow by this much over the floods.  The program keeps
# nothing per notch; what may stay is allocator slack from the X event backlog
# (a 10 000-notch flood is 20 000 button events, about 2 MB of event data if
# they are read in one go) and the paint buffers for parts of the chart first
# shown during the floods: about 2 MiB together on this machine.  A leak of some
# 300 bytes a notch over the 26 300 notches between the samples exceeds it.
RSS_GROWTH_LIMIT_KIB = 8 * 1024
CLOSE_LIMIT = 1.0     # seconds from the flood's end to the exit
CLOSE_LIMIT_SANITIZED = 10.0


def expected_after(position, group):
    """Where one group takes the chart.  Notches sent at the same time arrive in
    any order, so a mixed group must not be able to reach either end."""
    if all(n > 0 for n in group) or all(n < 0 for n in group):
        return h.scrolled(position, sum(group))
    lowest = position + h.WHEEL_STEP * sum(n for n in group if n < 0)
    highest = position + h.WHEEL_STEP * sum(n for n in group if n > 0)
    if lowest < 0 or highest > h.max_scroll_position():
        raise ValueError(f"group {group} from {position} may reach an end: its outcome depends on the order")
    return position + h.WHEEL_STEP * sum(group)


def send_together(prog, group):
    """Sends each number of notches from its own xdotool process, all at once."""
    procs = [subprocess.Popen([h.tool("xdotool"), "click", "--repeat", str(abs(n)), "--delay", "0",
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
        raise h.Failure("; ".join(problems))


def main():
    opts = h.parse_args(__doc__)
    report = h.Report("e2e_flood")
    sanitized = h.built_with_address_sanitizer(opts.exe)
    close_limit = CLOSE_LIMIT_SANITIZED if sanitized else CLOSE_LIMIT
    with h.Xvfb(opts.artifacts) as xvfb, h.Program(opts, xvfb, name="flood") as prog:
        try:
            prog.find_window()
            prog.wait_for_chart()
            prog.learn_label_digits()
            prog.wheel(0)               # no notches: only brings the pointer over the chart
            prog.wait_idle(quiet=1.0)
            rss_before = prog.rss_kib()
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

            prog.wait_idle(quiet=1.0)
            rss_after = prog.rss_kib()
            report.figure("resident memory before the floods", f"{rss_before / 1024:.1f} MiB")
            report.figure("resident memory after the floods, settled", f"{rss_after / 1024:.1f} MiB")
            growth = f"grew {(rss_after - rss_before) / 1024:+.1f} MiB"
            if sanitized:
                print(f"memory growth not checked under AddressSanitizer ({growth})", flush=True)
            else:
                report.check(rss_after - rss_before <= RSS_GROWTH_LIMIT_KIB,
                             f"memory grows by at most {RSS_GROWTH_LIMIT_KIB // 1024} MiB ({growth})")

            send_together(prog, [CLOSING_FLOOD])
            flood_end = time.monotonic()
            code = prog.close(timeout=10)
            latency = time.monotonic() - flood_end
            report.figure(f"flood of {abs(CLOSING_FLOOD)} notches, then WM_DELETE_WINDOW: exit after",
                          f"{latency:.3f} s")
            report.check(code == 0, "exit code 0 after the close request", f"exit code {code}")
            report.check(latency <= close_limit, f"the close request is honoured within {close_limit:g} s "
                                                 f"of the flood's end", f"took {latency:.3f} s")
        except h.Failure as err:
            report.fail("e2e_flood stopped", f"{err}\n       last screenshot: {prog.last_screenshot}")
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
