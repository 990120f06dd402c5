"""The windows under a real window manager (openbox, see test-x11-session),
on a small or scaled screen: every window the program places keeps its whole
frame on the screen, every control that takes the focus is scrolled wholly
into view (by the program, the keyboard or a click on its visible part), and
a minimised message box comes back with the calculator below it.

What the screen shows is read from its pixels: each entry field reached with
Tab stands on the screen with its whole row, caption and symbol, and after
"Spočítat" every result row, caption and value, is on the screen."""

import os
import re
import subprocess
import sys
import time

import pyatspi

import numpy

import screen
from x11_session import INPUTS, application, find, nodes, press, showing, type_entries, wait_for

EXAMPLE_D = [(caption, "0") for caption, _ in INPUTS]  # refused: nothing can be computed from zeros


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def screen_size():
    found = re.search(r"dimensions:\s+(\d+)x(\d+)", run("xdpyinfo"))
    return int(found.group(1)), int(found.group(2))


def client_windows(name):
    return run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$").split()


def frame_of(window):
    """The window's frame on the root, (left, top, right, bottom) exclusive,
    from the client's place and the frame extents the window manager set."""
    info = run("xwininfo", "-id", window)
    value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
    x, y = value("Absolute upper-left X"), value("Absolute upper-left Y")
    width, height = value("Width"), value("Height")
    extents = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", run("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    if extents is None:
        return None
    left, right, top, bottom = (int(e) for e in extents.groups())
    return x - left, y - top, x + width + right, y + height + bottom


def viewable(window):
    return "IsViewable" in run("xwininfo", "-id", window)


def check_frame(name, failures):
    window = wait_for(f'window "{name}"', lambda: client_windows(name))[0]
    frame = wait_for(f'the frame of "{name}"', lambda: frame_of(window))
    time.sleep(1.0)  # the window manager's last word on the frame
    frame = frame_of(window)
    width, height = screen_size()
    if frame[0] < 0 or frame[1] < 0 or frame[2] > width or frame[3] > height:
        failures.append(f"{name}: frame {frame} leaves the screen {width}x{height}")


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.x + box.width, box.y + box.height


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def view_of(calculator):
    """Where the calculator shows its controls: its area less its scroll bars."""
    area = extents(calculator)
    bars = [extents(node) for node in nodes(calculator)
            if node.getRole() == pyatspi.ROLE_SCROLL_BAR and showing(node)]
    return area, bars


def wholly_in_view(control, calculator):
    area, bars = view_of(calculator)
    box = extents(control)
    return inside(box, area) and not any(overlaps(box, bar) for bar in bars)


def check_focus(app, failures):
    calculator = next(window for window in app if window.name == "Form2")
    focusable = [node for node in nodes(calculator)
                 if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON) and showing(node)]
    # Last first: each one lies beyond the view the one before left.
    for control in list(reversed(focusable)) + focusable:
        control.queryComponent().grabFocus()
        if not wait_for_quietly(lambda: wholly_in_view(control, calculator)):
            failures.append(f'"{control.name}" took the focus but is not wholly in view: {extents(control)} '
                            f'in {view_of(calculator)}')
    # A click on the visible part of a field half in view.
    first = focusable[0]
    first.queryComponent().grabFocus()
    wait_for_quietly(lambda: wholly_in_view(first, calculator))
    area, bars = view_of(calculator)
    # A field, not a button: a click would press it.
    for control in (node for node in focusable if node.getRole() == pyatspi.ROLE_TEXT):
        part = visible_part(extents(control), area, bars)
        if part is None or wholly_in_view(control, calculator):
            continue
        # Qt gives the extents in logical pixels; the pointer moves in the
        # screen's device pixels.
        run("xdotool", "mousemove", str(int((part[0] + part[2]) / 2 * SCALE)), str(int((part[1] + part[3]) / 2 * SCALE)),
            "click", "1")
        if not wait_for_quietly(lambda: wholly_in_view(control, calculator)):
            failures.append(f'"{control.name}" clicked where half in view stays half hidden: {extents(control)}')
        break


def visible_part(box, area, bars):
    """The part of the box in the area and clear of the scroll bars, if any."""
    left, top = max(box[0], area[0]), max(box[1], area[1])
    right, bottom = min(box[2], area[2]), min(box[3], area[3])
    for bar in bars:
        if bar[2] - bar[0] > bar[3] - bar[1]:
            bottom = min(bottom, bar[1])  # the horizontal bar, at the bottom
        else:
            right = min(right, bar[0])    # the vertical bar, at the right
    return (left, top, right, bottom) if left < right and top < bottom else None


def wait_for_quietly(condition, seconds=3.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1"))
WHITE, YELLOW, BLACK = (255, 255, 255), (255, 255, 0), (0, 0, 0)
# The designed layout, in pixels at 100 %: an entry field, the distance from
# a caption to the symbol of its row (lefts 24 and 392).
FIELD = (57, 21)
CAPTION_TO_SYMBOL = 368


def near(measured, designed, slack=3):
    """Whether a length on the screen is the designed one at the scale."""
    return abs(measured - designed * SCALE) <= slack * SCALE + 2


def calculator_on_screen():
    return screen.pixels(screen.client_area(client_windows("Form2")[0]))


def focused(calculator):
    return next((node for node in nodes(calculator)
                 if node.getState().contains(pyatspi.STATE_FOCUSED)), None)


def focused_field_box(image):
    """The focused entry field's box within its focus frame, (left, top,
    right, bottom), found by the frame's inner line: the only long runs of
    black on the window."""
    rows = []
    for y in range(image.shape[0]):
        black = numpy.all(image[y] == BLACK, axis=1)
        for first, last in screen.runs(black, gap=0):
            if last - first + 1 >= FIELD[0] * SCALE * 0.7:
                rows.append((y, first, last))
    if not rows:
        return None
    return min(r[1] for r in rows), min(r[0] for r in rows), max(r[2] for r in rows), max(r[0] for r in rows)


def row_problem(image, name):
    """What keeps the focused field's row from standing wholly on the
    screen, or None."""
    box = focused_field_box(image)
    if box is None:
        return "its field is not on the screen"
    left, top, right, bottom = box
    # The inner line lies 2 pixels inside the field's edge at 100 %.
    if not (near(right - left + 1, FIELD[0] - 4) and near(bottom - top + 1, FIELD[1] - 4)):
        return f"its field is cut: {right - left + 1}x{bottom - top + 1} on the screen"
    # Left of the field, across its height: the caption and the symbol in
    # white on the teal and nothing else (no scroll bar, no edge).
    # The field's edge lies 2 pixels outside the inner line at 100 %; the
    # band keeps a device pixel inside it against rounding.
    edge = int(2 * SCALE) - 1
    band = image[max(top - edge, 0):bottom + edge + 1, :max(left - edge - 2, 0)]
    if not screen.on_teal(band, WHITE).all():
        return "something other than its caption and symbol stands beside the field"
    texts = screen.runs(screen.text_in(band, WHITE).any(axis=0), gap=int(8 * SCALE))
    if len(texts) < 2:
        return f"its caption and symbol are not both on the screen ({len(texts)} texts)"
    caption, symbol = texts[0], texts[-1]
    if not near(symbol[0] - caption[0], CAPTION_TO_SYMBOL):
        return f"its caption is cut at the left ({symbol[0] - caption[0]} pixels from the caption's start to the symbol)"
    return None


def check_rows_on_screen(calculator, failures):
    """Tab from "Zpět" through the fields: each with its row on the screen."""
    wait_for('"Zpět" focused', lambda: (focused(calculator) or calculator).name == "Zpět")
    for _ in range(16):
        run("xdotool", "key", "Tab")
        control = wait_for("the focus", lambda: focused(calculator))
        if control.getRole() == pyatspi.ROLE_PUSH_BUTTON and control.name == "Spočítat":
            return
        if control.getRole() != pyatspi.ROLE_TEXT:
            continue
        problem = settled(lambda: row_problem(calculator_on_screen(), control.name))
        if problem is not None:
            failures.append(f'"{control.name}" reached with Tab: {problem}')
    failures.append("Tab never reached Spočítat")


def result_row_problem(image, row):
    """What keeps a result row from standing wholly on the screen: it must
    have the teal on every side, within the window's client area."""
    top, bottom, first, last = row
    margin = int(2 * SCALE)
    if top - margin < 0 or bottom + margin >= image.shape[0] or last + margin >= image.shape[1]:
        return "it touches the window's edge"
    around = image[top - margin:bottom + margin + 1, first:last + margin + 1]
    if not screen.on_teal(around, YELLOW).all():
        return "something other than its text and the teal covers it"
    if not (screen.on_teal(image[top - margin:top, first:last + 1], YELLOW)
            & ~screen.text_in(image[top - margin:top, first:last + 1], YELLOW)).all():
        return "it is cut at the top"
    return None


def check_results_on_screen(calculator, failures):
    """"Spočítat" by the keyboard: every result row on the screen."""
    run("xdotool", "key", "space")
    wait_for("the results", lambda: any(node.getRole() == pyatspi.ROLE_LABEL and node.name.endswith("0,7778")
                                        for node in nodes(calculator)))
    problem = settled(lambda: results_problem(calculator_on_screen()))
    if problem is not None:
        failures.append(f"after Spočítat, {problem}")


def results_problem(image):
    rows = screen.result_rows(image, SCALE)
    for row in rows:
        problem = result_row_problem(image, row)
        if problem is not None:
            return f"the result row at {row[0]} on the screen: {problem}"
    if len(rows) != 11:
        return f"{len(rows)} of the 11 result rows are on the screen"
    return None


def settled(problem, seconds=3.0):
    """The problem the screen still shows once the window has had time to
    draw (a loaded machine draws late), or None as soon as it shows none."""
    deadline = time.monotonic() + seconds
    while True:
        found = problem()
        if found is None or time.monotonic() > deadline:
            return found
        time.sleep(0.2)


def dialogs():
    found = []
    for line in run("xwininfo", "-root", "-tree").splitlines():
        parts = line.split()
        if parts and parts[0].startswith("0x") and "_NET_WM_WINDOW_TYPE_DIALOG" in run(
                "xprop", "-id", parts[0], "_NET_WM_WINDOW_TYPE"):
            found.append(parts[0])
    return found


def check_minimised_box(app, failures):
    press(app, "Smazat")
    type_entries(app, EXAMPLE_D)
    # "Spočítat" may lie outside the view: pressed where it is.
    compute = wait_for('button "Spočítat"', lambda: next(
        (node for node in nodes(app) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Spočítat"), None))
    compute.queryAction().doAction(0)
    box = wait_for("the message box", dialogs)[0]
    calculator = client_windows("Form2")[0]
    wait_for("the message box on the screen", lambda: viewable(box))
    run("xdotool", "windowminimize", box)
    time.sleep(1.5)
    if not (viewable(box) and viewable(calculator)):
        failures.append(f"after the message box was minimised: box viewable {viewable(box)}, "
                        f"calculator viewable {viewable(calculator)}")
    ok = find(app, pyatspi.ROLE_PUSH_BUTTON, "OK")
    if ok is not None:
        ok.queryAction().doAction(0)


def main():
    failures = []
    app = wait_for("the application tpm on the accessibility bus", application)
    check_frame("Form1", failures)
    press(app, "TPM")
    check_frame("Form2", failures)
    type_entries(app, INPUTS)
    check_focus(app, failures)
    calculator = next(window for window in app if window.name == "Form2")
    next(node for node in nodes(calculator)
         if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Zpět").queryComponent().grabFocus()
    check_rows_on_screen(calculator, failures)
    check_results_on_screen(calculator, failures)
    check_minimised_box(app, failures)
    where = f'{os.environ.get("TPM_SESSION_SCREEN")} at {os.environ.get("QT_SCALE_FACTOR", "1")}'
    if failures:
        sys.exit(f"windows under a window manager ({where}):\n  " + "\n  ".join(failures))
    print(f"windows under a window manager ({where}): frames on the screen, focus in view, each field's row "
          "and after Spočítat every result row on the screen, a minimised message box comes back")


main()
