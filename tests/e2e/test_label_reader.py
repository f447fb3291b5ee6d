"""The harness's label reader on synthetic screenshots, with no X server and
no program: charts drawn here by the drawing rules, with digits from a small
made-up font, are read back at known scroll positions.  It follows the chart
in short moves, reads far jumps once every digit has been seen, and refuses
what it cannot know: a jump into digits not seen yet, a digit drawn two ways,
two digits drawn alike, digits that run together, labels that disagree.
"""

import types

from chart_rules import CHART_VISIBLE, GUIDE_XS, LABEL_STEP, ROW_STEP, max_scroll_position
from images import BLACK, GREY, WHITE, Image
from program import Program, parse_args
from report import Failure, run_main

# A 3 x 5 font: every column of a digit has ink, and digits are set 2 px apart.
FONT = {
    "0": ("###", "#.#", "#.#", "#.#", "###"),
    "1": (".#.", "##.", ".#.", ".#.", "###"),
    "2": ("###", "..#", "###", "#..", "###"),
    "3": ("###", "..#", "###", "..#", "###"),
    "4": ("#.#", "#.#", "###", "..#", "..#"),
    "5": ("###", "#..", "###", "..#", "###"),
    "6": ("###", "#..", "###", "#.#", "###"),
    "7": ("###", "..#", "..#", "..#", "..#"),
    "8": ("###", "#.#", "###", "#.#", "###"),
    "9": ("###", "#.#", "###", "..#", "###"),
}
ADVANCE = 5
ORIGIN = (7, 123)          # chart (0, 0) on the synthetic screen
VIEW_W, VIEW_H = CHART_VISIBLE
SCREEN = (ORIGIN[0] + VIEW_W + 10, ORIGIN[1] + VIEW_H + 10)


def label_text(row, misdrawn):
    return misdrawn.get(row, str(row))


def view(position, font=FONT, misdrawn=None, advance=ADVANCE):
    """The screen with the chart scrolled to `position`; misdrawn: row -> text drawn instead."""
    misdrawn = misdrawn or {}
    rows = [bytearray(bytes(WHITE) * SCREEN[0]) for _ in range(SCREEN[1])]

    def put(x, chart_y, rgb):
        view_y = chart_y - position
        if 0 <= view_y < VIEW_H and 0 <= x < VIEW_W:
            i = (ORIGIN[0] + x) * 3
            rows[ORIGIN[1] + view_y][i:i + 3] = bytes(rgb)

    top, bottom = position, position + VIEW_H
    for chart_y in range(top, bottom):
        if chart_y % 2 == 0:
            for x in GUIDE_XS:
                put(x, chart_y, GREY)
    for chart_y in range(top - top % ROW_STEP, bottom + 15, ROW_STEP):
        if chart_y % LABEL_STEP:
            for x in (0, 2, 4):
                put(x, chart_y, BLACK)
            continue
        for x in range(0, VIEW_W, 2):
            put(x, chart_y, GREY)
        # The label's opaque box, 13 px high, and its digits 3 px below the box's top.
        text = label_text(chart_y, misdrawn)
        box_top = 0 if chart_y == 0 else chart_y - 5
        for y in range(box_top, box_top + 13):
            for x in range(10, 10 + advance * len(text) + 1):
                put(x, y, WHITE)
        for n, digit in enumerate(text):
            for dy, line in enumerate(font[digit]):
                for dx, cell in enumerate(line):
                    if cell == "#":
                        put(11 + advance * n + dx, box_top + 3 + dy, BLACK)
    return Image(SCREEN[0], SCREEN[1], b"".join(rows))


class ChartOnPaper(Program):
    """A Program whose screenshots are synthetic views; nothing is started."""

    def __init__(self):
        opts = types.SimpleNamespace(exe=None, wm_close=None, artifacts=None)
        super().__init__(opts, xvfb=None, name="synthetic", output="inherit")
        self.position, self.draw = 0, {}
        self.t_start = 0.0

    @property
    def chart_origin(self):
        return ORIGIN

    def screenshot(self, tag=None):
        return view(self.position, **self.draw)

    def _check_alive(self, doing):
        pass


def read_at(chart, position, **draw):
    chart.position, chart.draw = position, draw
    return chart.read_scroll_position(chart.screenshot())


def refusal(action):
    """The Failure message the action raises, or None when it raises none."""
    try:
        action()
    except Failure as err:
        return str(err)
    return None


def check_following(report):
    chart = ChartOnPaper()
    chart.wait_for_chart(timeout=5)
    report.check(chart.known_digits() == "012345", "the top view teaches the digits of 0..450",
                 f"knows {chart.known_digits()!r}")
    # Moves shorter than the view, as the harness follows a scrolled chart.
    for position in (0, 8, 16, 203):
        seen = read_at(chart, position)
        report.check(seen == position, f"followed to {position}: reads {seen}")
    # A jump into labels made of digits not seen yet (rows 0..650 so far) cannot be read.
    problem = refusal(lambda: read_at(chart, 7777))
    report.check(problem is not None and "no known label" in problem,
                 "a jump to 7777 before the digits 7 and 8 were seen is refused", f"got {problem!r}")
    for position in (437, 650, 1000):
        seen = read_at(chart, position)
        report.check(seen == position, f"followed to {position}: reads {seen}")
    report.check(chart.known_digits() == "0123456789", "following down to 1000 teaches every digit",
                 f"knows {chart.known_digits()!r}")
    for position in (12345, 12347, 7777, max_scroll_position(), 0):
        seen = read_at(chart, position)
        report.check(seen == position, f"jumped to {position}: reads {seen}")
    # A label that reads as another row than the one its line is at.
    problem = refusal(lambda: read_at(chart, 5020, misdrawn={5100: "5150"}))
    report.check(problem is not None and "disagree" in problem,
                 "a label drawn with the wrong number makes the labels disagree", f"got {problem!r}")


def check_font_faults(report):
    def learn_top(**draw):
        chart = ChartOnPaper()
        chart.draw = draw
        chart.wait_for_chart(timeout=5)
        return chart

    # Each case: a fault in how digits are drawn, and what the reader must say about it.
    alike = dict(FONT, **{"1": FONT["0"]})
    cases = [
        ("two digits drawn alike", lambda: learn_top(font=alike), "like another digit"),
        ("digits running together", lambda: learn_top(advance=3), "separate glyphs"),
    ]
    for what, action, wanted in cases:
        chart = None
        try:
            chart = action()
        except Failure:
            pass
        problem = refusal(lambda: chart.read_scroll_position(chart.screenshot())) if chart else "no chart"
        report.check(problem is not None and wanted in problem, f"{what}: the labels are refused ({wanted!r})",
                     f"got {problem!r}")

    # The same label drawn two ways: "400" seen at the top, then with another 4.
    chart = learn_top()
    other_four = dict(FONT, **{"4": ("#.#", "###", "..#", "..#", "..#")})
    chart.draw = {"font": other_four}
    chart.position = 250
    problem = refusal(lambda: chart.read_scroll_position(chart.screenshot()))
    report.check(problem is not None and "does not match the one seen before" in problem,
                 "a label drawn unlike before is refused", f"got {problem!r}")
    # And a digit drawn unlike before in labels not seen yet: at 3900 the labels 3900 and 3950 give the
    # position, and then the 4 of "4000" differs from the one "450" taught.
    chart = learn_top()
    for position in (437, 900, 1000):
        read_at(chart, position)
    problem = refusal(lambda: read_at(chart, 3900, font=other_four))
    report.check(problem is not None and "unlike before" in problem, "a digit drawn unlike before is refused",
                 f"got {problem!r}")


def check_label_reader(_opts, report):
    check_following(report)
    check_font_faults(report)


if __name__ == "__main__":
    run_main("e2e_label_reader", parse_args(__doc__), check_label_reader)
