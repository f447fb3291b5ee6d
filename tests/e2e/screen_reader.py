"""What a screen reader is told of the window, the same through AT-SPI on Linux
(test_accessibility.py) and through Microsoft Active Accessibility under Wine
(tests/win32/test_accessibility_windows.py): the chart's name for the rows in
view, the grid's and the chart's descriptions, and the steps from the keyboard
and the wheel both tests take, with what each must announce."""

from chart_rules import CHART_SIZE, CHART_VISIBLE, WHEEL_STEP, max_scroll_position

LINE, PAGE = WHEEL_STEP, CHART_VISIBLE[1]
GRID_HELP = "No records: the grid is bound to no data"
CHART_HELP = "Scroll with Up, Down, Page Up, Page Down, Home and End"


def chart_name(top):
    """The chart's name with its view at `top`: the rows in view."""
    bottom = min(top + CHART_VISIBLE[1], CHART_SIZE[1]) - 1
    return f"Chart, pixels {top} to {bottom} of {CHART_SIZE[1]}"


def take_steps(check_focus, check_move, check_still, check_tree_after_down):
    """Tab to the grid and on to the chart, then Down, Page Down, End, Home and a wheel notch each
    way, with the keys that move nothing at either end between them. Each test checks them its own
    way: check_focus(title, keys, role, name) that the focus is announced on that object,
    check_move(title, top, keys=None, wheel=0) that the chart's move to `top` is announced,
    check_still(title, keys) that nothing is; check_tree_after_down() checks the tree after the first
    Down."""
    check_focus("Tab", ["Tab"], "table", "Data grid, 0 rows")
    check_focus("Tab", ["Tab"], "chart", chart_name(0))
    check_move("Down", LINE, ["Down"])
    check_tree_after_down()
    check_move("Page Down", LINE + PAGE, ["Next"])
    check_move("End", max_scroll_position(), ["End"])
    check_still("End at the bottom", ["End"])
    check_still("Down at the bottom", ["Down"])
    check_move("Home", 0, ["Home"])
    check_still("Up at the top", ["Up"])
    check_move("a wheel notch down", LINE, wheel=1)
    check_move("a wheel notch up", 0, wheel=-1)
