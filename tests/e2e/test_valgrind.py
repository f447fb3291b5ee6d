"""ruledchart under valgrind's memcheck on a private Xvfb: it starts, draws
the chart, scrolls three wheel notches and exits with code 0 when its window
is closed the way a window manager does.  memcheck's XML report must hold no
invalid read, write or free, no use of uninitialised memory and no
definitely lost block whose stacks pass through our own sources (a frame
whose file lies under platform/ or src/ of this repository); every such
error is printed with its stacks.  Errors wholly inside the libraries
(Qt, X, fontconfig, D-Bus ...) are only counted.

Needs a build with debug information (RelWithDebInfo): without it no frame
could be traced to our sources and the check would pass blindly.
"""

import os
import xml.etree.ElementTree as ET
from collections import Counter

from chart_rules import scrolled
from processes import Xvfb, run, tool
from program import Program, parse_args
from report import run_main

REPO = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OWN_DIRS = [os.path.join(REPO, "platform"), os.path.join(REPO, "src")]
FAILING_KINDS = {"InvalidRead", "InvalidWrite", "InvalidFree", "MismatchedFree",
                 "UninitCondition", "UninitValue", "Leak_DefinitelyLost"}
NOTCHES = 3


def memcheck_command(xml_path):
    return [tool("valgrind"), "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
            "--errors-for-leak-kinds=definite", "--num-callers=30", "--xml=yes", f"--xml-file={xml_path}",
            # Qt's D-Bus library forks a child to look for a session bus; without this the
            # child's copy of valgrind would end the XML report early.
            "--child-silent-after-fork=yes"]


def has_debug_info(path):
    res = run([tool("readelf"), "--section-headers", "--wide", path], timeout=30)
    return b".debug_info" in res.stdout


def is_own(frame):
    folder = frame.findtext("dir")
    if not folder:
        return False
    folder = os.path.realpath(folder)
    return any(folder == d or folder.startswith(d + os.sep) for d in OWN_DIRS)


def describe(error):
    """The error's headline, then its stacks and their captions in report order."""
    what = error.findtext("what") or error.findtext("xwhat/text") or "?"
    lines = [f"{error.findtext('kind')}: {what}"]
    for part in error:
        if part.tag == "auxwhat":
            lines.append(f"  {part.text}")
        elif part.tag == "stack":
            for frame in part.findall("frame"):
                where = (f"{frame.findtext('dir')}/{frame.findtext('file')}:{frame.findtext('line')}"
                         if frame.findtext("file") else frame.findtext("obj") or "?")
                lines.append(f"  {'*' if is_own(frame) else ' '} {frame.findtext('fn') or '???'}  {where}")
    return lines


def check_valgrind(opts, report):
    if not report.check(has_debug_info(opts.exe), f"{opts.exe} carries debug information",
                        "no .debug_info section: build with CMAKE_BUILD_TYPE=RelWithDebInfo"):
        return
    xml_path = os.path.join(opts.artifacts, "memcheck.xml")
    if os.path.exists(xml_path):
        os.remove(xml_path)
    with Xvfb(opts.artifacts) as xvfb, \
            Program(opts, xvfb, name="valgrind", wrapper=memcheck_command(xml_path)) as prog:
        prog.find_window(timeout=60)
        _, seconds = prog.wait_for_chart(timeout=60)
        report.figure("chart on screen under memcheck after", f"{seconds:.1f} s")
        prog.wheel(NOTCHES)
        prog.wait_idle(timeout=60)
        position = prog.chart_scroll_position()
        want = scrolled(0, NOTCHES)
        report.check(position == want, f"{NOTCHES} notches scroll the chart to {want}", f"at {position}")
        code = prog.close(timeout=120)
        report.check(code == 0, "exits with code 0 after WM_DELETE_WINDOW",
                     f"exit code {code}; output: {prog.log_tail()}")

    try:
        root = ET.parse(xml_path).getroot()
    except (OSError, ET.ParseError) as err:
        report.fail("memcheck wrote a complete XML report", f"{xml_path}: {err}")
        return
    states = [s.findtext("state") for s in root.findall("status")]
    pid, exe = root.findtext("pid"), root.findtext("args/argv/exe")
    report.check(pid == str(prog.pid) and exe == opts.exe and states[-1:] == ["FINISHED"],
                 "the XML report is of this run, to its end",
                 f"pid {pid} (program {prog.pid}), exe {exe}, states {states}")

    ours, ours_other_kinds, libraries = [], Counter(), Counter()
    for error in root.findall("error"):
        kind = error.findtext("kind")
        own = any(is_own(f) for stack in error.findall("stack") for f in stack.findall("frame"))
        if own and kind in FAILING_KINDS:
            ours.append(error)
        elif own:
            ours_other_kinds[kind] += 1
        else:
            libraries[kind] += 1
    report.figure("errors wholly inside the libraries, by kind", dict(libraries) or "none")
    report.figure("errors of other kinds through our code (not failing)", dict(ours_other_kinds) or "none")
    report.check(not ours, f"no invalid access, uninitialised use or definite leak through our sources "
                           f"(frames marked *)", sum((describe(e) for e in ours), []) + [f"report: {xml_path}"])


if __name__ == "__main__":
    run_main("e2e_valgrind", parse_args(__doc__), check_valgrind)
