"""Reading the scroll position of the chart view from its labels.

The row pattern gives the position modulo 50 (chart_rules.row_phase); the
labels in view, matched pixel for pixel against labels seen earlier, give the
rest.  Labels never seen before are read digit by digit, once every digit has
been seen in a label whose row was known.
"""

from chart_rules import CHART_VISIBLE, INK_MAX, LABEL_STEP, label_ink_width, row_phase
from report import Failure

# Label box area that is the same for every label of one value: columns 10..49
# (no guide crosses them) and rows y-5..y+7 (no other row line crosses them).
LABEL_CROP = (10, -5, 40, 13)   # x, dy, width, height


def label_crop(img, origin, view_y):
    """Pixels around the label of the labelled row shown at view row view_y,
    or None when that area is not wholly in view."""
    x, dy, w, h = LABEL_CROP
    top = view_y + dy
    if top < 0 or top + h > CHART_VISIBLE[1]:
        return None
    return img.region(origin[0] + x, origin[1] + top, w, h)


class LabelDigits:
    """The digits of the labels, learned glyph by glyph from labels whose row is
    known, so that a label never seen before can still be read.

    A glyph is a run of label-box columns that hold ink; its key is its ink
    pattern.  Every digit must always be drawn the same way, and no two digits alike."""

    def __init__(self):
        self._digit_of = {}     # glyph key -> digit
        self._key_of = {}       # digit -> glyph key

    @property
    def known(self):
        return "".join(sorted(self._key_of))

    @staticmethod
    def glyphs(crop):
        """Glyph keys of a label_crop, left to right."""
        w, h = LABEL_CROP[2], LABEL_CROP[3]
        dark = [[max(crop[(y * w + x) * 3:(y * w + x) * 3 + 3]) < INK_MAX for x in range(w)] for y in range(h)]
        columns = [any(dark[y][x] for y in range(h)) for x in range(w)]
        keys, x = [], 0
        while x < w:
            if not columns[x]:
                x += 1
                continue
            start = x
            while x < w and columns[x]:
                x += 1
            keys.append(tuple("".join("#" if dark[y][c] else "." for c in range(start, x)) for y in range(h)))
        return keys

    def learn(self, crop, row):
        text, keys = str(row), self.glyphs(crop)
        if len(keys) != len(text):
            raise Failure(f"label of row {row}: {len(keys)} separate glyphs for the {len(text)} digits of {text!r}")
        for key, digit in zip(keys, text):
            if self._digit_of.get(key, digit) != digit or self._key_of.get(digit, key) != key:
                raise Failure(f"label of row {row}: digit {digit!r} is drawn unlike before, or like another digit")
            self._digit_of[key], self._key_of[digit] = digit, key

    def read(self, crop):
        """The number a label shows, or None when it holds a glyph not learned yet."""
        digits = [self._digit_of.get(key) for key in self.glyphs(crop)]
        if not digits or None in digits:
            return None
        return int("".join(digits))


class LabelReader:
    """Every label seen so far and the digits learned from them, starting from the
    view scrolled to the top (learn_top).  The chart must be followed from there in
    moves of less than about one view height; a longer jump cannot be read unless
    the labels in view are made only of digits seen before."""

    def __init__(self):
        self._labels = {}          # chart row -> label_crop bytes
        self._label_rows = {}      # label_crop bytes -> chart row
        self._problem = "the chart was never seen at the top (call wait_for_chart first)"
        self._digits = LabelDigits()

    @property
    def known_digits(self):
        """The digits learned from labels so far, in order."""
        return self._digits.known

    def learn_top(self, img, origin):
        """Labels seen at the top of the chart are the reference for reading scroll positions.
        Forgets everything learned before; a view that cannot be learned is kept as the
        reason every later read fails."""
        self._labels, self._label_rows, self._digits = {}, {}, LabelDigits()
        try:
            if row_phase(img, origin) != 0:
                raise Failure("the rows are not at the top of the view")
            widths = [label_ink_width(img, origin, y) for y in (0, 50, 100)]
            if not widths[0] < widths[1] < widths[2]:
                raise Failure(f"labels '0', '50', '100' are not drawn (text widths {widths})")
            self._learn(img, origin, 0)
            self._problem = None
        except Failure as err:
            self._problem = f"the labels at the top of the chart could not be learned: {err}"

    def learned(self):
        return self._problem is None

    def require_learned(self):
        """Fails with the reason when learn_top did not succeed."""
        if self._problem:
            raise Failure(self._problem)

    def _learn(self, img, origin, position):
        for view_y in range((-position) % LABEL_STEP, CHART_VISIBLE[1], LABEL_STEP):
            crop = label_crop(img, origin, view_y)
            if crop is None:
                continue
            row = view_y + position
            other = self._label_rows.get(crop)
            if (row in self._labels and self._labels[row] != crop) or (other is not None and other != row):
                raise Failure(f"label of row {row} does not match the one seen before"
                              + (f" (same pixels as row {other})" if other is not None else ""))
            self._labels[row], self._label_rows[crop] = crop, row
            self._digits.learn(crop, row)

    def read(self, img, origin):
        """Chart row shown at the top of the view in this screenshot; the labels in
        view are learned too."""
        self.require_learned()
        phase = row_phase(img, origin)
        positions = set()
        for view_y in range((-phase) % LABEL_STEP, CHART_VISIBLE[1], LABEL_STEP):
            crop = label_crop(img, origin, view_y)
            if crop is None:
                continue
            row = self._label_rows.get(crop)
            if row is None:
                row = self._digits.read(crop)
            if row is not None:
                positions.add(row - view_y)
        if not positions:
            raise Failure(f"no known label in view (known rows {min(self._labels)}..{max(self._labels)}, "
                          f"known digits {self._digits.known!r}); scrolled further than the harness has followed")
        if len(positions) > 1 or (positions and min(positions) % LABEL_STEP != phase):
            raise Failure(f"labels in view disagree on the scroll position: {sorted(positions)}, "
                          f"row pattern says {phase} mod {LABEL_STEP}")
        position = positions.pop()
        self._learn(img, origin, position)
        return position
