"""ruledchart on a desktop scaled through its X resources (Xft.dpi, what GNOME, KDE
and Xfce set), one resolution per run (--dpi): the window is laid out by its
font's text height at that resolution, and the chart is drawn at the size it is
shown, one chart pixel per device pixel.

Expected values are worked out from the rules (chart_rules.WindowLayout): the
client area's size, at the form's own position (306, 170, not scaled); the
chart where the layout puts it, every device row of the view a tick, labelled
or plain row of the 10/50 px pattern; labelled rows and guides dotted every
other device pixel right up to the view's edges, one device pixel wide; the
labels in the form's font at its device size; the view ending where the layout
says, at the scroll bar and the border. Then one wheel notch moves the view
exactly 8 device rows, a click into the grid and Tab give the chart the focus
(a dotted ring over the border's inner edge), Down moves another 8 rows, Page
Down one view height (seen in the rows' phase, which tells it from the design's
476 rows at every resolution here) and Home brings back the first view pixel
for pixel.
"""

import time

from chart_rules import (GUIDE_XS, LABEL_STEP, ROW_STEP, WHEEL_STEP, WindowLayout, expected_row_kind,
                         initial_view_problems, label_ink_height, mul_div, row_kind,
                         scrolled_view_problems)
from images import BLACK, GREY, WHITE, diff_regions
from processes import Xvfb
from program import Program, parse_args
from report import Failure, run_main

# The text height of the tests' "MS Sans Serif" (DejaVu Sans, tests/fonts/fonts.conf.in), ascent plus
# descent as Qt measures it, at the form font's size at each resolution: 11 px at 96 pixels per inch,
# 11 * dpi / 96 px rounded down elsewhere (13, 16 and 22 px).
TEXT_HEIGHTS = {96: 13, 120: 15, 144: 19, 192: 25}
FONT_PIXELS_AT_96 = 11
# DejaVu Sans's digits are 0.729 em high; hinting may take a pixel off.
DIGIT_HEIGHT_EM = 0.7
# The window at 192 pixels per inch is 1657 x 1165 at (306, 170).
SCREEN = (2048, 1536)
# All seven guides, 134 px apart from x = 50: the seventh is in view once the chart is wider than designed.
ALL_GUIDE_XS = tuple(GUIDE_XS[0] + 134 * k for k in range(7))
# Columns from here to the right edge lie beyond every label in the first view.
CLEAR_OF_LABELS_X = 100
CHART_COLOURS = (WHITE, GREY, BLACK)


def add_arguments(parser):
    parser.add_argument("--dpi", type=int, required=True, choices=sorted(TEXT_HEIGHTS),
                        help="the desktop's resolution, set as Xft.dpi")


def view_kinds(img, origin, height):
    return "".join(row_kind(img, origin, y) for y in range(height))


def wait_for_view(prog, origin, layout, position, timeout=20.0):
    """Polls screenshots until every row of the view shows the row pattern of `position`."""
    height = layout.chart_visible[1]
    want = "".join(expected_row_kind(position + y) for y in range(height))
    deadline = time.monotonic() + timeout
    while True:
        img = prog.screenshot(f"at-{position}")
        kinds = view_kinds(img, origin, height)
        if kinds == want:
            return img
        if time.monotonic() > deadline:
            bad = next(y for y in range(height) if kinds[y] != want[y])
            raise Failure(f"the view at screen {origin} never showed the rows of position {position}; "
                          f"first wrong view row {bad}: saw {kinds[max(0, bad - 5):bad + 15]!r}, "
                          f"want {want[max(0, bad - 5):bad + 15]!r}; screenshot {prog.last_screenshot}")
        time.sleep(0.1)


def first_view_problems(img, origin, layout):
    """Differences between the view scrolled to the top and the drawing rules, over the whole view."""
    width, height = layout.chart_visible
    problems = list(initial_view_problems(img, origin))
    at = lambda x, y: img.pixel(origin[0] + x, origin[1] + y)
    for y in range(0, height, LABEL_STEP):
        wrong = [x for x in range(CLEAR_OF_LABELS_X, width) if at(x, y) != (GREY if x % 2 == 0 else WHITE)]
        if wrong:
            problems.append(f"labelled row {y} is not dotted grey on every even column from "
                            f"{CLEAR_OF_LABELS_X} to the view's edge {width - 1}: wrong at columns {wrong[:6]}")
    for x in (x for x in ALL_GUIDE_XS if x < width):
        # The first guide runs under the labels; the others are clear of them.
        rows = range(height) if x > GUIDE_XS[0] else range(ROW_STEP // 2 + 1)
        wrong = [y for y in rows if at(x, y) != (GREY if y % 2 == 0 else WHITE)]
        if wrong:
            problems.append(f"the guide at {x} is not dotted grey on every even row down to the view's "
                            f"bottom {height - 1}: wrong at rows {wrong[:6]}")
        beside = [(x + dx, y) for dx in (-1, 1) for y in rows if at(x + dx, y) != WHITE]
        if beside:
            problems.append(f"the guide at {x} is not one pixel wide: not white beside it at {beside[:6]}")
    if all(at(width, y) in CHART_COLOURS for y in range(height)):
        problems.append(f"column {width}, past the view's right edge, looks like the chart: "
                        "the scroll bar is not there")
    if all(at(x, height) in CHART_COLOURS for x in range(width)):
        problems.append(f"row {height}, below the view's bottom edge, looks like the chart: "
                        "the border is not there")
    return problems


def label_height_problems(img, origin, layout, font_pixels):
    """The label of row 100 is written in the form's font at its device size."""
    height = label_ink_height(img, origin, 100, layout.text_height)
    if not height:
        return ["label of row 100: no text pixel"]
    shortest = int(DIGIT_HEIGHT_EM * font_pixels)
    if not shortest <= height <= layout.text_height:
        return [f"label of row 100 is {height} px high: digits of a {font_pixels} px font are "
                f"{shortest} to {layout.text_height} px"]
    return []


def focus_ring_problems(img, client, layout):
    """The inner edge of the scroll box's border, top and left, is a dotted ring: black on the
    window's even pixels (x + y even), the box's colour on the others."""
    box = (client[0] + layout.chart_in_client[0] - layout.border,
           client[1] + layout.chart_in_client[1] - layout.border)
    band = range(layout.border // 2, layout.border)
    pixels = [(x, y) for y in band for x in range(layout.border, layout.border + 60)]
    pixels += [(x, y) for x in band for y in range(layout.border, layout.border + 60)]
    wrong = [(x, y) for x, y in pixels if (img.pixel(box[0] + x, box[1] + y) == BLACK) != ((x + y) % 2 == 0)]
    return [f"not dotted at box pixels {wrong[:6]}"] if wrong else []


def shift_problems(before, after, origin, layout, rows):
    """The view in `after` is the one in `before` moved up by exactly `rows` device rows."""
    width, height = layout.chart_visible
    a = before.region(origin[0], origin[1] + rows, width, height - rows)
    b = after.region(origin[0], origin[1], width, height - rows)
    count, first = diff_regions(a, b, width)
    return [f"{count} pixels differ from the view before, moved up {rows} rows; first at view {first}"] if count else []


def check_dpi(opts, report):
    ppi = opts.dpi
    layout = WindowLayout(ppi, TEXT_HEIGHTS[ppi])
    font_pixels = mul_div(FONT_PIXELS_AT_96, ppi, 96)
    width, height = layout.chart_visible
    with Xvfb(opts.artifacts, size=SCREEN) as xvfb:
        xvfb.merge_resources({"Xft.dpi": ppi})
        with Program(opts, xvfb, name=f"dpi-{ppi}") as prog:
            prog.find_window()
            client = prog.geometry()
            report.check(client == layout.client,
                         f"at {ppi} dpi (text height {layout.text_height}) the client area x,y,w,h is "
                         f"{layout.client}", f"saw {client}")
            report.figure("client width against the design's", f"{client[2] / 862:.3f} x")
            origin = layout.chart_origin(*client[:2])
            top = wait_for_view(prog, origin, layout, 0)
            shot = f"screenshot {prog.last_screenshot}"
            problems = first_view_problems(top, origin, layout)
            report.check(not problems, f"the chart at {origin}, {width} x {height} device pixels in view, "
                                       f"drawn one chart pixel per device pixel", problems[:10] + [shot])
            problems = label_height_problems(top, origin, layout, font_pixels)
            report.check(not problems, f"labels in the form's font at {font_pixels} px", problems + [shot])

            prog.wheel(1, at=(origin[0] + width // 2, origin[1] + height // 2))
            one_notch = wait_for_view(prog, origin, layout, WHEEL_STEP, timeout=10)
            problems = shift_problems(top, one_notch, origin, layout, WHEEL_STEP)
            report.check(not problems, f"one wheel notch moves the view {WHEEL_STEP} device rows",
                         problems + [f"screenshot {prog.last_screenshot}"])

            prog.click(client[0] + client[2] // 2,
                       client[1] + layout.chart_in_client[1] - layout.border - 2 * layout.text_height)
            prog.xdotool("key", "Tab")
            prog.wait_idle()
            problems = focus_ring_problems(prog.screenshot("focused"), client, layout)
            report.check(not problems, "a click into the grid and Tab give the chart the focus: a dotted "
                                       "ring over the border's inner edge",
                         problems + [f"screenshot {prog.last_screenshot}"])
            steps = [("Down", WHEEL_STEP * 2), ("Next", WHEEL_STEP * 2 + height), ("Home", 0)]
            previous = one_notch
            for key, position in steps:
                prog.xdotool("key", key)
                img = wait_for_view(prog, origin, layout, position, timeout=10)
                if key == "Down":
                    problems = shift_problems(previous, img, origin, layout, WHEEL_STEP)
                elif key == "Home":
                    problems = shift_problems(top, img, origin, layout, 0)
                else:
                    problems = scrolled_view_problems(img, origin, position, height, layout.text_height)
                how = "in the row phase of" if key == "Next" else "exactly"
                report.check(not problems, f"{key} shows the view {how} position {position}",
                             problems[:6] + [f"screenshot {prog.last_screenshot}"])
                previous = img

            code = prog.close(timeout=10)
            report.check(code == 0, "exits with code 0 after WM_DELETE_WINDOW",
                         f"exit code {code}; output: {prog.log_tail()}")


if __name__ == "__main__":
    run_main("e2e_dpi", parse_args(__doc__, add_arguments), check_dpi)
