"""The error box as the window manager sees it on X11: a dialog, transient
for the calculator window, offering close but neither minimise nor maximise
(Motif hints), so that it cannot be minimised away while the calculator
waits for it."""

import subprocess
import sys

from x11_session import INPUTS, application, press, type_entries, wait_for

MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 0x1, 0x2
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x01, 0x08, 0x10, 0x20
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x01, 0x20, 0x40


def offered(bits, all_bit, every):
    """The bits a Motif hint grants: with its "all" bit set, every one but those listed."""
    return (every & ~bits) if bits & all_bit else bits


def windows():
    """(id, name) of every top-level X window."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        parts = line.split('"')
        if len(parts) >= 2 and line.strip().startswith("0x"):
            found.append((line.split()[0], parts[1]))
    return found


def properties(window):
    return subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR", "_MOTIF_WM_HINTS"],
                          capture_output=True, text=True).stdout


def dialog():
    for window, _ in windows():
        if "_NET_WM_WINDOW_TYPE_DIALOG" in properties(window):
            return window
    return None


def main():
    app = wait_for("the application tpm on the accessibility bus", application)
    press(app, "TPM")
    type_entries(app, INPUTS[:-1] + [(INPUTS[-1][0], "x")])
    press(app, "Spočítat")
    box = wait_for("the error box", dialog)
    calculator = next(window for window, name in windows() if name == "Form2")
    seen = properties(box)
    hints = next(line for line in seen.splitlines() if line.startswith("_MOTIF_WM_HINTS"))
    flags, functions, decorations = (int(value, 16) for value in hints.split("=")[1].split(",")[:3])
    functions = offered(functions, MWM_FUNC_ALL, 0x3e) if flags & MWM_HINTS_FUNCTIONS else 0x3e
    decorations = offered(decorations, MWM_DECOR_ALL, 0x7e) if flags & MWM_HINTS_DECORATIONS else 0x7e
    failures = []
    if f"window id # {calculator}" not in seen:
        failures.append("not transient for the calculator window")
    if functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE) or not functions & MWM_FUNC_CLOSE:
        failures.append(f"window functions {functions:#x}: want close, no minimise or maximise")
    if decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE):
        failures.append(f"decorations {decorations:#x} show minimise or maximise")
    if failures:
        sys.exit("message box hints:\n  " + "\n  ".join(failures) + "\n" + seen)
    print("message box hints: a dialog transient for the calculator, with close and no minimise or maximise")


main()
