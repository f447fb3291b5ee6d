"""The end-to-end harness itself, without ruledchart: private Xvfb servers
start side by side and go away, screenshots read back the right pixels, and
wm_close asks a window to close exactly as a window manager would (checked
against xmessage, which exits with status 1 on WM_DELETE_WINDOW).
"""

import subprocess
import time

from chart_rules import CHART_IN_CLIENT, CHART_SIZE, CHART_VISIBLE, CLIENT_GEOMETRY, WindowLayout
from images import GREY, Image
from processes import SCREEN_SIZE, Xvfb, run, tool
from program import parse_args
from report import Failure, run_main

GREY_HEX = "#808080"
XMESSAGE_AT = (100, 100)


def find_by_name(env, name, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        res = run([tool("xdotool"), "search", "--onlyvisible", "--name", f"^{name}$"], env=env, check=False)
        if res.stdout.split():
            return int(res.stdout.split()[0])
        time.sleep(0.1)
    raise Failure(f"no window named {name!r} after {timeout:.0f} s")


def screen_size(env):
    res = run([tool("xdotool"), "getdisplaygeometry"], env=env, check=False)
    return res.stdout.decode().strip() if res.returncode == 0 else None


def check_harness(opts, report):
    design = WindowLayout()
    seen = (design.client, design.chart_in_client, design.chart_visible, design.chart_size)
    want = (CLIENT_GEOMETRY, CHART_IN_CLIENT, CHART_VISIBLE, CHART_SIZE)
    report.check(seen == want, "the window's layout worked out at 96 pixels per inch is the design's",
                 f"client, chart in client, chart visible, chart size: {seen}, want {want}")

    first = Xvfb(opts.artifacts)
    try:
        with first, Xvfb(opts.artifacts) as second:
            report.check(first.display != second.display, "two servers get two displays",
                         f"both on {first.display}")
            for xvfb in (first, second):
                size = screen_size(xvfb.env())
                report.check(size == "1280 1024", f"server {xvfb.display} answers with a 1280x1024 screen",
                             f"saw {size!r}; log: {xvfb.log_tail()}")

            # The desktop's resolution lives on a server's root window: tests side by side each set
            # their own.
            first.merge_resources({"Xft.dpi": 144})
            dpis = [run([tool("xrdb"), "-query"], env=xvfb.env()).stdout.decode().split() for xvfb in (first, second)]
            report.check(dpis == [["Xft.dpi:", "144"], []], "Xft.dpi merged on one server is on that server only",
                         f"xrdb -query on each: {dpis}")

            env = first.env()
            xmessage = subprocess.Popen(
                ["xmessage", "-bg", GREY_HEX, "-fg", "black", "-geometry", "+%d+%d" % XMESSAGE_AT,
                 "harness check"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = find_by_name(env, "xmessage")
                shot = f"{opts.artifacts}/harness-screen.png"
                run([tool("import"), "-silent", "-window", "root", "PNG24:" + shot], env=env, timeout=30)
                img = Image.from_png(shot)
                report.check((img.width, img.height) == SCREEN_SIZE, "screenshot covers the screen",
                             f"{img.width}x{img.height}")
                x, y = XMESSAGE_AT
                inside, outside = img.pixel(x + 2, y + 2), img.pixel(x - 3, y - 3)
                report.check(inside == GREY and outside != GREY,
                             "screenshot pixels: grey inside the xmessage window, not grey beside it",
                             f"inside {inside}, beside {outside}; {shot}")

                info = run(["xwininfo", "-root"], env=env).stdout.decode()
                root = int(info.split("Window id:")[1].split()[0], 16)
                # (what, window id argument, wm_close exit code)
                cases = [
                    ("not a number", "junk", 2),
                    ("no such window", "0x1", 1),
                    ("root window, no WM_DELETE_WINDOW", str(root), 3),
                    ("xmessage window", str(window), 0),
                ]
                for what, arg, want in cases:
                    res = run([opts.wm_close, arg], env=env, check=False)
                    report.check(res.returncode == want, f"wm_close on {what} exits {want}",
                                 f"exit {res.returncode}: {res.stderr.decode(errors='replace').strip()}")
                try:
                    code = xmessage.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    code = None
                report.check(code == 1, "xmessage closes on the WM_DELETE_WINDOW from wm_close",
                             f"exit status {code}")
            finally:
                if xmessage.poll() is None:
                    xmessage.kill()
                    xmessage.wait()
        for xvfb in (first, second):
            # (the display number itself may already serve another test's server)
            report.check(xvfb.proc.poll() is not None, f"server {xvfb.display} has exited after stop")
    finally:
        first.stop()


if __name__ == "__main__":
    run_main("e2e_harness", parse_args(__doc__), check_harness)
