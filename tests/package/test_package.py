"""The Debian package, as a user gets it.

    build     makes the package from the build tree with CPack (into --out) and
              checks its control fields and its file list
    validate  runs desktop-file-validate, appstreamcli and lintian over it:
              no error and no warning may remain
    run       unpacks it into a throwaway root (dpkg -x), starts the installed
              executable on a private Xvfb the way its desktop entry says,
              checks the chart, the window's icon and class, and that it closes
              with exit code 0

`validate` and `run` use the package `build` left in --out.
"""

import argparse
import configparser
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from chart_rules import initial_view_problems  # noqa: E402
from processes import Xvfb, run, tool  # noqa: E402
from program import Program  # noqa: E402
from report import Failure, run_main  # noqa: E402

APP_ID = "io.github.ruledchart.RuledChart"
PACKAGE = "ruledchart"
ICON_SIZE = 48

# Every file the package installs, and nothing else.
FILES = {
    "usr/bin/ruledchart",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    f"usr/share/icons/hicolor/48x48/apps/{APP_ID}.png",
    "usr/share/man/man1/ruledchart.1.gz",
    "usr/share/doc/ruledchart/copyright",
    "usr/share/doc/ruledchart/changelog.gz",
}
# Control fields that must be there, and what each must match.
CONTROL = {
    "Package": r"ruledchart$",
    "Architecture": r"amd64$",
    "Maintainer": r".+ <[^@\s]+@[^@\s]+>$",
    "Section": r"graphics$",
    "Description": r"\S.*\n( \S.*\n?)+$",
    # computed from the executable: the Qt libraries it links and the C++ run-time
    "Depends": r"(?=.*\blibqt6widgets6 \(>= [0-9.]+\))(?=.*\blibqt6gui6\b)(?=.*\blibstdc\+\+6\b).*",
}


def tool(name):
    found = shutil.which(name)
    if not found:
        raise Failure(f"tool '{name}' not found (run 'make deps')")
    return found


def the_deb(out):
    debs = glob.glob(os.path.join(out, f"{PACKAGE}_*.deb"))
    if len(debs) != 1:
        raise Failure(f"want exactly one {PACKAGE}_*.deb in {out}, found {debs} (run the build step first)")
    return debs[0]


def control_fields(deb):
    text = run([tool("dpkg-deb"), "--field", deb], timeout=30).stdout.decode()
    fields, name = {}, None
    for line in text.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def package_files(deb):
    text = run([tool("dpkg-deb"), "--contents", deb], timeout=30).stdout.decode()
    entries = [line.split()[-1].removeprefix("./") for line in text.splitlines()]
    return {e for e in entries if not e.endswith("/")}


def step_build(opts, report):
    shutil.rmtree(opts.out, ignore_errors=True)
    os.makedirs(opts.out)
    res = run([tool("cpack"), "-G", "DEB", "--config", os.path.join(opts.build, "CPackConfig.cmake"),
                 "-B", opts.out], timeout=600, check=False)
    report.check(res.returncode == 0, "cpack makes the package",
                 res.stdout.decode()[-1500:] + res.stderr.decode()[-1500:])
    deb = the_deb(opts.out)
    report.figure("package", f"{os.path.basename(deb)}, {os.path.getsize(deb)} bytes")
    fields = control_fields(deb)
    for name, pattern in CONTROL.items():
        value = fields.get(name)
        report.check(value is not None and re.match(pattern, value, re.S) is not None,
                     f"control field {name}", f"saw {value!r}, want a match for {pattern!r}")
    report.figure("Depends", fields.get("Depends"))
    report.figure("Recommends", fields.get("Recommends"))
    files = package_files(deb)
    report.check(files == FILES, f"the package holds exactly the {len(FILES)} files installed",
                 [f"missing {sorted(FILES - files)}", f"unexpected {sorted(files - FILES)}"])


def validator(report, what, cmd, timeout=300):
    res = run(cmd, timeout=timeout, check=False)
    output = (res.stdout + res.stderr).decode("utf-8", "replace").strip()
    print(f"--- {what}: exit code {res.returncode}\n{output or '(no output)'}", flush=True)
    return res.returncode, output


def step_validate(opts, report):
    deb = the_deb(opts.out)
    with tempfile.TemporaryDirectory(prefix="ruledchart-pkg-") as root:
        run([tool("dpkg-deb"), "-x", deb, root], timeout=60)
        desktop = os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")
        code, output = validator(report, "desktop-file-validate", [tool("desktop-file-validate"), desktop])
        report.check(code == 0 and not output, "desktop-file-validate: no error, no warning", output)
        metainfo = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        code, output = validator(report, "appstreamcli validate",
                                 [tool("appstreamcli"), "validate", "--no-net", "--no-color", "--pedantic",
                                  metainfo])
        problems = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
        report.check(code == 0 and not problems, "appstreamcli validate: no error, no warning",
                     problems or output)
    # The informational and pedantic tags are shown too, so the log says everything lintian noticed.
    code, output = validator(report, "lintian", [tool("lintian"), "--display-info", "--pedantic",
                                                 "--fail-on", "error,warning", deb])
    problems = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
    report.check(code == 0 and not problems, "lintian: no error, no warning", problems or output)


def desktop_entry(root):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"))
    return entry["Desktop Entry"]


def argb_pixels(png):
    """A PNG's pixels as 0xAARRGGBB numbers, row by row."""
    raw = run([tool("convert"), png, "rgba:-"], timeout=30).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 4)]


def same_pixel(a, b):
    """Equal as shown: alpha exactly, colour to within what premultiplying by alpha rounds away."""
    alpha = a >> 24
    if alpha != b >> 24:
        return False
    return all(abs(((a >> s) & 255) - ((b >> s) & 255)) * alpha <= 2 * 255 for s in (0, 8, 16))


def window_icon(prog):
    """The window's _NET_WM_ICON: (width, height, pixels) of its first image."""
    res = run([tool("xprop"), "-id", str(prog.window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                env=prog.xvfb.env(), timeout=10)
    text = res.stdout.decode()
    if "=" not in text:
        raise Failure(f"the window has no icon: {text.strip()!r}")
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
    width, height = values[0], values[1]
    return width, height, values[2:2 + width * height]


def window_class(prog):
    res = run([tool("xprop"), "-id", str(prog.window), "-notype", "WM_CLASS"], env=prog.xvfb.env(), timeout=10)
    return re.findall(r'"([^"]*)"', res.stdout.decode())


def step_run(opts, report):
    deb = the_deb(opts.out)
    root = tempfile.mkdtemp(prefix="ruledchart-root-")
    try:
        run([tool("dpkg-deb"), "-x", deb, root], timeout=60)
        entry = desktop_entry(root)
        exe = os.path.join(root, "usr/bin", entry.get("Exec", ""))
        report.check(os.access(exe, os.X_OK), "the desktop entry's Exec is the installed executable",
                     f"Exec={entry.get('Exec')!r}")
        icon = entry.get("Icon", "")
        icon_png = os.path.join(root, f"usr/share/icons/hicolor/48x48/apps/{icon}.png")
        icon_svg = os.path.join(root, f"usr/share/icons/hicolor/scalable/apps/{icon}.svg")
        report.check(os.path.isfile(icon_png) and os.path.isfile(icon_svg),
                     "the desktop entry's Icon names the installed icons", f"Icon={icon!r}")
        size = run([tool("convert"), icon_png, "-format", "%w %h", "info:"], timeout=30).stdout.decode()
        report.check(size == f"{ICON_SIZE} {ICON_SIZE}", f"the PNG icon is {ICON_SIZE} x {ICON_SIZE}", size)

        run_opts = argparse.Namespace(exe=exe, wm_close=opts.wm_close, artifacts=opts.artifacts)
        with Xvfb(opts.artifacts) as xvfb, Program(run_opts, xvfb, name="installed") as prog:
            try:
                prog.find_window()
                report.check(True, f"the installed program's window appeared (pid {prog.pid})")
                img, _ = prog.wait_for_chart(timeout=30)
                problems = initial_view_problems(img, prog.chart_origin)
                report.check(not problems, "the chart is drawn exactly at the top of its view",
                             problems + [f"screenshot {prog.last_screenshot}"])
                width, height, pixels = window_icon(prog)
                wanted = argb_pixels(icon_png)
                bad = [i for i, (a, b) in enumerate(zip(pixels, wanted)) if not same_pixel(a, b)]
                report.check((width, height) == (ICON_SIZE, ICON_SIZE) and len(pixels) == len(wanted) and not bad,
                             "the window's icon is the installed 48 px icon",
                             f"{width} x {height}, {len(bad)} pixels differ, first at "
                             f"{[(i % ICON_SIZE, i // ICON_SIZE) for i in bad[:5]]}")
                wm_class = window_class(prog)
                report.check(entry.get("StartupWMClass") in wm_class,
                             "the window's class is the desktop entry's StartupWMClass",
                             f"WM_CLASS {wm_class}, StartupWMClass={entry.get('StartupWMClass')!r}")
                code = prog.close(timeout=10)
                report.check(code == 0, "exits with code 0 after WM_DELETE_WINDOW",
                             f"exit code {code}; output: {prog.log_tail()}")
            except Failure as err:
                report.fail("package_run stopped", f"{err}\n       last screenshot: {prog.last_screenshot}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


STEPS = {"build": step_build, "validate": step_validate, "run": step_run}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("step", choices=sorted(STEPS))
    ap.add_argument("--build", required=True, help="the build tree")
    ap.add_argument("--out", required=True, help="folder the package is made in")
    ap.add_argument("--wm-close", required=True, help="the wm_close helper")
    ap.add_argument("--artifacts", required=True, help="folder for screenshots and logs")
    opts = ap.parse_args()
    for name in ("build", "out", "wm_close", "artifacts"):
        setattr(opts, name, os.path.abspath(getattr(opts, name)))
    os.makedirs(opts.artifacts, exist_ok=True)
    run_main(f"package_{opts.step}", opts, STEPS[opts.step])


if __name__ == "__main__":
    main()
