"""The main window as designed and the chart's drawing rules, and how a
screenshot of the chart view is checked against them.

Positions are chart coordinates (x=0, y=0 is the chart's top-left pixel)
unless a name says otherwise; `origin` is the screen position of chart pixel
(0,0) in the unscrolled view.
"""

from images import BLACK, GREY, WHITE, colour_name
from report import Failure

WINDOW_TITLE = "Form1"
# Client area of the main window on screen: x, y, width, height.  Without a
# window manager nothing moves the window from where the program puts it.
CLIENT_GEOMETRY = (306, 170, 862, 606)
# Top-left pixel of the chart surface (chart x=0, y=0), relative to the client area.
CHART_IN_CLIENT = (7, 123)
# The chart area visible in the scroll box.
CHART_VISIBLE = (831, 476)
# The whole chart, and how far one wheel notch moves it.
CHART_SIZE = (831, 15000)
WHEEL_STEP = 8
# The scroll box's view is this much shorter than the window's client area.
VIEW_HEIGHT_MARGIN = CLIENT_GEOMETRY[3] - CHART_VISIBLE[1]

# The form was designed at 96 pixels per inch, where its font's text is 13 px high.
DESIGN_PPI = 96
DESIGN_TEXT_HEIGHT = 13

ROW_STEP = 10            # a row every 10 px
LABEL_STEP = 50          # every fifth row carries its y as a label
GUIDE_XS = (50, 184, 318, 452, 586, 720)
INK_MAX = 100            # a text pixel: every channel darker than this (grey is 128)


def mul_div(value, numerator, denominator):
    """value * numerator / denominator with the library's rounding: towards zero."""
    product = value * numerator
    quotient = abs(product) // abs(denominator)
    return quotient if (product < 0) == (denominator < 0) else -quotient


class WindowLayout:
    """The main window on a screen of `ppi` pixels per inch where the form's font is `text_height`
    pixels high, in device pixels: the form and its controls scaled by text_height / 13, the
    platform's own sizes (scroll box border, scroll bar, tab row padding) by ppi / 96, and the
    panels' bevels and the page frame one pixel as at design size."""

    def __init__(self, ppi=DESIGN_PPI, text_height=DESIGN_TEXT_HEIGHT):
        def scaled(size):
            return mul_div(size, text_height, DESIGN_TEXT_HEIGHT)

        def metric(size):
            return mul_div(size, ppi, DESIGN_PPI)

        self.ppi, self.text_height = ppi, text_height
        self.border, self.bar, tab_padding = metric(2), metric(17), metric(7)
        width, height = scaled(CLIENT_GEOMETRY[2]), scaled(CLIENT_GEOMETRY[3])
        # The position is the form's own and is not scaled.
        self.client = (*CLIENT_GEOMETRY[:2], width, height)
        page_top = text_height + tab_padding + 4          # the tab row and the page frame's margin
        strip = scaled(96)                                # Panel2, above the scroll box
        box = (width - 8 - 2, height - page_top - 4 - 2 - strip)
        self.chart_in_client = (4 + 1 + self.border, page_top + 1 + strip + self.border)
        self.chart_visible = (box[0] - 2 * self.border - self.bar, box[1] - 2 * self.border)
        self.chart_size = (self.chart_visible[0], scaled(CHART_SIZE[1]))

    def chart_origin(self, client_x, client_y):
        return (client_x + self.chart_in_client[0], client_y + self.chart_in_client[1])

    def max_scroll_position(self):
        return max(0, self.chart_size[1] - self.chart_visible[1])


def row_kind(img, origin, y):
    """Kind of the visible chart row at view row y, from its first five pixels:
    'L' labelled row (grey dotted), 'T' tick row (black dotted stub),
    '.' plain (white), '?' anything else."""
    stub = tuple(img.pixel(origin[0] + x, origin[1] + y) for x in range(5))
    return {(GREY, WHITE, GREY, WHITE, GREY): "L",
            (BLACK, WHITE, BLACK, WHITE, BLACK): "T",
            (WHITE,) * 5: "."}.get(stub, "?")


def expected_row_kind(chart_y):
    if chart_y % LABEL_STEP == 0:
        return "L"
    return "T" if chart_y % ROW_STEP == 0 else "."


def max_scroll_position(view_height=CHART_VISIBLE[1]):
    return max(0, CHART_SIZE[1] - view_height)


def scrolled(position, notches, view_height=CHART_VISIBLE[1]):
    """Where the wheel takes the chart: one step per notch (positive: down), each
    step held inside 0..max_scroll_position."""
    step = WHEEL_STEP if notches > 0 else -WHEEL_STEP
    for _ in range(abs(notches)):
        position = min(max(position + step, 0), max_scroll_position(view_height))
    return position


def row_phase(img, origin, height=CHART_VISIBLE[1]):
    """Scroll position modulo 50, checked against every row of a view this high."""
    kinds = "".join(row_kind(img, origin, y) for y in range(height))
    first = kinds.find("L")
    if first < 0:
        raise Failure(f"no labelled row in the chart view; row kinds from the top: {kinds[:80]!r}")
    phase = (-first) % LABEL_STEP
    wanted = "".join(expected_row_kind(y + phase) for y in range(height))
    bad = [y for y in range(len(kinds)) if kinds[y] != wanted[y]]
    if bad:
        y = bad[0]
        raise Failure(f"chart rows out of pattern at {len(bad)} view rows, first at view row {y}: "
                      f"saw {kinds[max(0, y - 5):y + 15]!r}, wanted {wanted[max(0, y - 5):y + 15]!r}")
    return phase


def ink(img, origin, x0, y0, x1, y1):
    """Text pixels (dark) inside chart rectangle x0..x1, y0..y1 (inclusive)."""
    found = []
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if max(img.pixel(origin[0] + x, origin[1] + y)) < INK_MAX:
                found.append((x, y))
    return found


def label_box(chart_y, text_height=DESIGN_TEXT_HEIGHT):
    """Chart rectangle (x0, y0, x1, y1) that holds the label of row chart_y, written in a font
    whose text is text_height pixels high."""
    top = 0 if chart_y == 0 else chart_y - 5
    return (10, top, 49, top + text_height - 1)


def label_ink_width(img, origin, chart_y):
    dots = ink(img, origin, *label_box(chart_y))
    return (max(x for x, _ in dots) - min(x for x, _ in dots) + 1) if dots else 0


def label_ink_height(img, origin, chart_y, text_height=DESIGN_TEXT_HEIGHT):
    """Rows the label of row chart_y inks, in a box wide enough for five characters of a font whose
    text is text_height pixels high; 0 when it inks none."""
    x0, y0, _, y1 = label_box(chart_y, text_height)
    dots = ink(img, origin, x0, y0, x0 + 5 * text_height, y1)
    return (max(y for _, y in dots) - min(y for _, y in dots) + 1) if dots else 0


_W, _G, _B = WHITE, GREY, BLACK
# (chart x, chart y, colour) in the view scrolled to the top.
INITIAL_VIEW_POINTS = [
    # tick rows: black dotted stub x=0..4, the rest of the row left as it was
    *[(x, y, c) for y in (10, 20, 30, 40, 60, 470)
      for x, c in enumerate((_B, _W, _B, _W, _B, _W, _W, _W))],
    # labelled row 100 away from its label: grey at even x up to the last visible column
    *[(x, 100, _G if x % 2 == 0 else _W) for x in (200, 201, 202, 203, 204, 205, 828, 829, 830)],
    (300, 450, _G), (301, 450, _W),
    # vertical guides, dotted from y=0: grey at even y, white at odd y
    *[(x, y, _G if y % 2 == 0 else _W) for x in GUIDE_XS for y in (1, 2, 7, 8)],
    (183, 8, _W), (185, 8, _W), (51, 2, _W), (720, 33, _W), (720, 34, _G),
    (586, 474, _G), (586, 475, _W), (720, 475, _W),
    # a guide crossing a tick row keeps its grey pixel
    (184, 20, _G), (318, 30, _G), (452, 470, _G),
    # background
    (400, 5, _W), (100, 255, _W), (830, 475, _W),
]


def find_chart(img, area):
    """Screen position of chart pixel (0,0) in a view scrolled to the top, searched for inside
    `area` (x, y, width, height): the one place where the first 61 rows have the chart's row
    pattern (labelled row 0, ticks every 10 px, labelled row 50).  None when the chart is not there."""
    x0, y0, width, height = area
    for y in range(y0, y0 + height - 61):
        for x in range(x0, x0 + width - 5):
            if (img.pixel(x, y) == GREY and img.pixel(x, y + 10) == BLACK and img.pixel(x + 1, y + 10) == WHITE
                    and img.pixel(x, y + 50) == GREY
                    and all(row_kind(img, (x, y), row) == expected_row_kind(row) for row in range(61))):
                return (x, y)
    return None


def initial_view_problems(img, origin):
    """Every difference between the chart view scrolled to the top and the drawing rules."""
    problems = []
    try:
        phase = row_phase(img, origin)
        if phase != 0:
            problems.append(f"rows are shifted: the first labelled row is at view row {(-phase) % LABEL_STEP}")
    except Failure as err:
        problems.append(str(err))
    for x, y, want in INITIAL_VIEW_POINTS:
        seen = img.pixel(origin[0] + x, origin[1] + y)
        if seen != want:
            problems.append(f"chart ({x},{y}) at screen ({origin[0] + x},{origin[1] + y}): "
                            f"want {colour_name(want)}, saw {colour_name(seen)}")
    for y in range(0, CHART_VISIBLE[1] - 12, LABEL_STEP):
        if not ink(img, origin, *label_box(y)):
            problems.append(f"label of row {y}: no text pixel in chart box {label_box(y)}")
    greys = [(x, y) for y in range(95, 108) for x in range(10, 16)
             if img.pixel(origin[0] + x, origin[1] + y) == GREY]
    if greys:
        problems.append(f"label box of row 100 is not opaque: grey at {greys[:4]}")
    widths = [label_ink_width(img, origin, y) for y in (0, 50, 100)]
    if not widths[0] < widths[1] < widths[2]:
        problems.append(f"labels '0', '50', '100' should widen with their digit count; "
                        f"text widths seen {widths}")
    return problems


def scrolled_view_problems(img, origin, position, height=CHART_VISIBLE[1], text_height=DESIGN_TEXT_HEIGHT):
    """Every difference between a view scrolled to `position` and the drawing rules: the row
    pattern (a tick every 10 px, a grey labelled row every 50 px) in phase with the position, and
    ink in the label box of every labelled row whose label lies wholly in view (labels written
    text_height pixels high)."""
    try:
        phase = row_phase(img, origin, height)
    except Failure as err:
        return [str(err)]
    problems = []
    if phase != position % LABEL_STEP:
        problems.append(f"rows in the phase of position {phase} (mod {LABEL_STEP}), not of {position}")
    first = position + (-position) % LABEL_STEP
    for chart_y in range(first, position + height, LABEL_STEP):
        x0, y0, x1, y1 = label_box(chart_y, text_height)
        if y0 < position or y1 >= position + height:
            continue
        if not ink(img, origin, x0, y0 - position, x1, y1 - position):
            problems.append(f"label of row {chart_y}: no text pixel in its box")
    return problems


def first_column_and_row(rows):
    """Chart pixels (x, y, colour) down the chart's left column for `rows` rows and along its top
    row up to row 0's label, as the drawing rules give them."""
    kind_colour = {"L": GREY, "T": BLACK, ".": WHITE}
    column = [(0, y, kind_colour[expected_row_kind(y)]) for y in range(rows)]
    row = [(x, 0, GREY if x % 2 == 0 else WHITE) for x in range(label_box(0)[0])]
    return column + row


def block_problems(img, origin, points, scale):
    """Chart pixels (x, y, colour) of the view scrolled to the top that are not a whole
    scale x scale block of that colour on screen."""
    problems = []
    for x, y, want in points:
        for dx in range(scale):
            for dy in range(scale):
                at = (origin[0] + x * scale + dx, origin[1] + y * scale + dy)
                seen = img.pixel(*at)
                if seen != want:
                    problems.append(f"chart ({x},{y}) device pixel ({dx},{dy}) at screen {at}: "
                                    f"want {colour_name(want)}, saw {colour_name(seen)}")
    return problems
