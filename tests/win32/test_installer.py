"""The Windows installer (ruledchart-<version>-x64.msi, `make windows-package`) under Wine, as a
user installs, upgrades and removes the program, in a Wine prefix of the test's own: installing
changes Program Files and the registry, which the other tests' prefix must not see.

- `msiexec /i` installs ruledchart.exe into C:\\Program Files\\ruledchart, a Start menu shortcut
  to it and an uninstall entry (name, version, publisher, icon); the installed program starts
  from there and draws the chart to the rules.
- An installer of a higher version (made here from the same description with wixl) replaces it:
  one entry, of the new version.  The older installer is then refused.
- `msiexec /x` with the entry's product code leaves no file, shortcut or entry behind.
- Nothing of the program reaches the Linux user's menus, icons or desktop (Wine's
  winemenubuilder is off: tests/wine/wine-env.sh).

A run that stops before the program is uninstalled leaves the prefix marked; the next run makes
the prefix anew (some 20 s) rather than start from what was left.

Printed: the time each step takes.
"""

import argparse
import filecmp
import getpass
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from chart_rules import initial_view_problems  # noqa: E402
from processes import Xvfb, run, tool  # noqa: E402
from report import Failure, run_main  # noqa: E402

import product  # noqa: E402

INSTALL_DIR = "C:\\Program Files\\ruledchart"
INSTALLED_EXE = INSTALL_DIR + "\\ruledchart.exe"
UNINSTALL = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
PRODUCTS = "HKLM\\Software\\Classes\\Installer\\Products"
# Where Wine keeps the Start menu of an installation for all users: in the user's own profile.
START_MENU = "users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
# Where winemenubuilder would copy shortcuts and icons on the Linux side.
LINUX_MENUS = ["~/.local/share/applications", "~/.local/share/icons", "~/.local/share/desktop-directories",
               "~/.config/menus", "~/Desktop"]


def parse_args():
    def extra(ap):
        ap.add_argument("--msi", required=True, help="the installer the build made")
        ap.add_argument("--wxs", required=True, help="its description, to make an installer of a higher version")
        ap.add_argument("--icon", required=True, help="the program's .ico")
        ap.add_argument("--version", required=True, help="the project's version, the installer's")

    return winehost.parse_args(__doc__, extra)


class Prefix:
    """The test's prefix and its Wine session, started from a known state, and the Windows programs
    run in it (msiexec, reg).  They all run on the test's X server: when the desktop is not made yet,
    the first Wine program that needs it makes it on its own display, and without one 1024 x 768 (an
    msiexec run without a display once left the installed program painted only within that size, or
    ending without showing its window)."""

    def __init__(self, opts, xvfb):
        self.opts, self.env = opts, xvfb.env()
        self.marker = opts.prefix + ".installed"

    def __enter__(self):
        if os.path.exists(self.marker):
            print(f"NOTE an earlier run stopped with the program installed in {self.opts.prefix}: making it anew",
                  flush=True)
            winehost.wine_session("stop", self.opts)
            shutil.rmtree(self.opts.prefix, ignore_errors=True)
            os.remove(self.marker)
        winehost.wine_session("start", self.opts)
        return self

    def __exit__(self, *exc):
        winehost.wine_session("stop", self.opts)
        return False

    def mark_installed(self, installed):
        """Whether something may be installed in the prefix now."""
        if installed:
            open(self.marker, "w").close()
        elif os.path.exists(self.marker):
            os.remove(self.marker)

    def wine(self, *args, timeout=180):
        """Runs a Windows program to its end: its exit code and output.  The output goes through a
        file: a process the program starts may outlive it, and would hold a pipe open."""
        with open(os.path.join(self.opts.artifacts, "wine-output.txt"), "w+b") as out:
            try:
                code = subprocess.run([winehost.WINE_RUN, self.opts.prefix, *args], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                      timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                raise Failure(f"{' '.join(args)} did not end within {timeout} s") from None
            out.seek(0)
            return code, out.read().decode("utf-8", "replace").replace("\r\n", "\n")

    def registry(self, key):
        """Every key under `key` (itself included) with its values, {key: {name: data}}; {} when missing."""
        code, text = self.wine("reg", "query", key, "/s")
        keys, values = {}, None
        for line in text.splitlines() if code == 0 else []:
            if line.startswith("HKEY_"):
                values = keys.setdefault(line, {})
            elif values is not None:
                found = re.match(r"    (.+?)    (REG_\w+)(?:    (.*))?$", line)
                if found:
                    values[found.group(1)] = found.group(3) or ""
        return keys

    def our_entries(self, key, name_value):
        """The keys under `key` whose value `name_value` is the program's name."""
        return {k: v for k, v in self.registry(key).items() if v.get(name_value) == product.NAME}

    def unix_path(self, windows_path):
        """The file behind a C:\ path of the prefix."""
        drive, rest = windows_path.split(":\\", 1)
        if drive.upper() != "C":
            raise ValueError(windows_path)
        return os.path.join(self.opts.prefix, "drive_c", *rest.split("\\"))

    def shortcut(self):
        return os.path.join(self.opts.prefix, "drive_c", START_MENU.format(user=getpass.getuser()),
                            product.NAME + ".lnk")

    def msiexec(self, report, what, *args):
        """msiexec ARGS, quiet and logged into the artifacts: its exit code."""
        log = os.path.join(self.opts.artifacts, "msiexec-" + re.sub(r"\W+", "-", what) + ".log")
        start = time.monotonic()
        code, _ = self.wine("msiexec", *args, "/qn", "/l*v", windows_path(log))
        report.figure(f"msiexec {args[0]} ({what})", f"{time.monotonic() - start:.1f} s, exit code {code}")
        return code


def higher_version(version):
    """The version after `version` ("0.1.0" -> "0.1.1")."""
    major, minor, patch = (int(part) for part in version.split("."))
    return f"{major}.{minor}.{patch + 1}"


def windows_path(path):
    """A Linux path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def check_installed(opts, prefix, report, what, version):
    """The program as one installation of `version` leaves it; its product code."""
    entries = prefix.our_entries(UNINSTALL, "DisplayName")
    found = [(v.get("DisplayVersion"), v.get("Publisher")) for v in entries.values()]
    report.check(found == [(version, product.PUBLISHER)],
                 f"[{what}] one uninstall entry: {product.NAME} {version} by {product.PUBLISHER}",
                 f"entries (version, publisher): {found}")
    installed = prefix.unix_path(INSTALLED_EXE)
    report.check(os.path.isfile(installed) and filecmp.cmp(installed, opts.exe, shallow=False),
                 f"[{what}] {INSTALLED_EXE} is the built program", installed)
    shortcut = prefix.shortcut()
    target = INSTALLED_EXE.encode("ascii")
    report.check(os.path.isfile(shortcut) and target in open(shortcut, "rb").read(),
                 f"[{what}] the Start menu's shortcut '{product.NAME}' opens it", shortcut)
    icons = [v.get("ProductIcon", "") for v in prefix.our_entries(PRODUCTS, "ProductName").values()]
    icon_files = [prefix.unix_path(icon) for icon in icons if icon]
    report.check(len(icon_files) == 1 and os.path.isfile(icon_files[0])
                 and filecmp.cmp(icon_files[0], opts.icon, shallow=False),
                 f"[{what}] the entry shows the program's icon", f"product icons: {icons}")
    return next(iter(entries)).rsplit("\\", 1)[-1] if entries else None


def check_installed_program_runs(opts, xvfb, report):
    installed = argparse.Namespace(**vars(opts))
    installed.exe = INSTALLED_EXE
    with winehost.WineProgram(installed, xvfb, name="installed") as prog:
        prog.find_window(timeout=60)
        _, seconds = prog.wait_for_chart(timeout=60)
        report.figure("installed program: start to the chart on screen", f"{seconds:.2f} s")
        problems = initial_view_problems(prog.screenshot("installed"), prog.chart_origin)
        report.check(not problems, f"the program starts from {INSTALL_DIR} and draws the chart to the rules",
                     problems)
        code = prog.close()
        report.check(code == 0, "the installed program ends with exit code 0", f"exit code {code}")


def check_nothing_left(prefix, report, product_code):
    cached = prefix.unix_path(f"C:\\windows\\Installer\\{product_code}")
    left = {
        "uninstall entry": list(prefix.our_entries(UNINSTALL, "DisplayName")),
        "installer's product entry": list(prefix.our_entries(PRODUCTS, "ProductName")),
        "program folder": [p for p in [prefix.unix_path(INSTALL_DIR)] if os.path.exists(p)],
        "shortcut": [p for p in [prefix.shortcut()] if os.path.exists(p)],
        "installer's copy of the icon": [p for p in [cached] if os.path.exists(p)],
    }
    for what, found in left.items():
        report.check(not found, f"[uninstalled] no {what} is left", found)


def linux_menu_files(since):
    """Files of the program's name that winemenubuilder would have written since `since`."""
    found = []
    for folder in LINUX_MENUS:
        for root, _, files in os.walk(os.path.expanduser(folder)):
            for name in files:
                path = os.path.join(root, name)
                if "ruled" in name.lower() and os.path.getmtime(path) >= since:
                    found.append(path)
    return found


def check_installer(opts, report):
    started = time.time()
    higher = higher_version(opts.version)
    newer_msi = os.path.join(opts.artifacts, f"ruledchart-{higher}-x64.msi")
    run([tool("wixl"), "--arch", "x64", "--define", f"Version={higher}", "--output", newer_msi, opts.wxs],
        timeout=60)
    # (what, installer, whether msiexec succeeds, the version installed afterwards, whether to start it)
    steps = [
        ("install", opts.msi, True, opts.version, True),
        (f"upgrade to {higher}", newer_msi, True, higher, False),
        (f"install {opts.version} over {higher}", opts.msi, False, higher, False),
    ]
    with Xvfb(opts.artifacts) as xvfb, Prefix(opts, xvfb) as prefix:
        report.figure("prefix and Wine session ready", f"{time.time() - started:.1f} s")
        for what, msi, succeeds, version, start_program in steps:
            prefix.mark_installed(True)
            code = prefix.msiexec(report, what, "/i", windows_path(msi))
            report.check((code == 0) == succeeds,
                         f"[{what}] msiexec /i {'succeeds' if succeeds else 'refuses'}", f"exit code {code}")
            product_code = check_installed(opts, prefix, report, what, version)
            if start_program:
                check_installed_program_runs(opts, xvfb, report)
        if not product_code:
            raise Failure("no uninstall entry to uninstall with")
        code = prefix.msiexec(report, "uninstall", "/x", product_code)
        report.check(code == 0, f"[uninstalled] msiexec /x {product_code} succeeds", f"exit code {code}")
        check_nothing_left(prefix, report, product_code)
        prefix.mark_installed(report.failed > 0)
    written = linux_menu_files(started)
    report.check(not written, "nothing reached the Linux user's menus, icons or desktop", written)


if __name__ == "__main__":
    run_main("win32_installer", parse_args(), check_installer)
