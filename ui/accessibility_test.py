"""The program heard through Orca, the screen reader students use, started
before the program as on a student's desktop. Orca writes every text it
speaks to its debug output, which the test reads; the keys go to the X server
as a keyboard's do.

 1. The title window in flat review: its texts and the logo by its name.
 2. "TPM" by the keyboard; worked example A typed into the fields;
    "Spočítat" pressed with the space bar: Orca reads out the eleven results
    with their captions, in the order they stand.
 3. Flat review of the calculator, line by line from the top: every result
    with its caption, every entry field's caption.
 4. Each result clicked where the screen shows it, and then focused
    through the bus, asked about with where-am-I and read as the current
    line: each time its caption with its value, the caption only once.
 5. A changed input computed again: the new value read out.
 6. "Zpět" and "TPM" by the keyboard, then flat review again: every result
    with its caption still."""

import os
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

import screen
from x11_session import INPUTS, application, find, nodes, start_program, type_entries, wait_for

RESULTS = [
    ("Produktivní čas směny:", "25200"),
    ("Operativní čas směny:", "22200"),
    ("Skutečná výkonnost výrobního zařízení:", "0,4505"),
    ("Čistá produkce za operativní čas směny:", "9800"),
    ("Čistá produkce za směnu v Kč:", " 122500"),
    ("Využití provozního času směny", "0,8750"),
    ("Využití produktivního času směny", "0,8810"),
    ("Možné využití výkonnosti:", "0,9009"),
    ("Součinitel jakosti produkce:", "0,9800"),
    ("Celková efektivita výrobního zařízení:", "0,6806"),
    ("Efektivita výrobního zařízení ovlivněná údržbou:", "0,7778"),
]
# Example A with the price of a piece doubled: the net production's value doubles.
CHANGED_INPUT = ("Výrobní cena jednoho výrobku [Kč/kus], CV", "25")
CHANGED_RESULT = ("Čistá produkce za směnu v Kč:", " 245000")

TITLE_WINDOW = ["Tavrelin", "Kapitola TPM  - komplexní produktivní údržba", "Určeno pro projekt",
                "Logo TPM – výuka údržby a spolehlivosti", "Konec"]

SKIPPED = 77  # ui/CMakeLists.txt: the test's skip status

# "... SPEECH OUTPUT: 'Form2.'{'established': False}", "... 'text'[{...}]"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s?[{\[]")


class Orca:
    """Orca with its debug output, which holds every text it speaks, written
    to a terminal: Orca writes a terminal line by line, a file only when its
    buffer is full. A thread reads the terminal as Orca writes."""

    def __init__(self, folder):
        # The test holds the terminal's other end open as well: with no end
        # open, reading it fails.
        self.terminal, self.device = os.openpty()
        self.process = subprocess.Popen(
            ["orca", "--debug-file", os.ttyname(self.device), "--user-prefs", os.path.join(folder, "orca")],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "orca.log"), "w"))
        self.lock = threading.Lock()
        self.said = []
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        pending = b""
        while True:
            try:
                data = os.read(self.terminal, 65536)
            except OSError:  # Orca has ended
                return
            if not data:
                return
            pending += data
            lines = pending.split(b"\n")
            pending = lines.pop()
            for line in lines:
                found = SPOKEN.search(line.decode("utf-8", errors="replace"))
                if found:
                    with self.lock:
                        self.said.append(found.group(1))

    def utterances(self):
        """What Orca has said since the last call."""
        with self.lock:
            said, self.said = self.said, []
        return said

    def says(self, action, wanted, seconds=10.0):
        """Runs the action and returns the first utterance that `wanted`
        accepts, or None, with everything said meanwhile."""
        self.utterances()
        action()
        heard = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            serve_bus()
            for text in self.utterances():
                heard.append(text)
                if wanted(text):
                    return text, heard
            time.sleep(0.05)
        return None, heard

    def says_all(self, action, quiet=1.0, seconds=10.0):
        """Runs the action and returns what Orca says until it has been quiet
        for `quiet` seconds after it began."""
        self.utterances()
        action()
        heard = []
        deadline = time.monotonic() + seconds
        last = None
        while time.monotonic() < deadline and (last is None or time.monotonic() - last < quiet):
            serve_bus()
            said = self.utterances()
            if said:
                heard.extend(said)
                last = time.monotonic()
            time.sleep(0.05)
        return heard

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.device)


def serve_bus():
    """Serves the test's own D-Bus connection: the accessibility registry
    passes the key events by it."""
    while GLib.MainContext.default().iteration(False):
        pass


def key(*names):
    return lambda: subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def flat_review(orca, lines=40):
    """Every line of the active window in flat review, from the top left
    (Orca+keypad 7) down (keypad 9), until a line comes back again."""
    read = [" ".join(orca.says_all(key("Insert+KP_Home"), quiet=0.5))]
    for _ in range(lines):
        line = " ".join(orca.says_all(key("KP_Page_Up"), quiet=0.5, seconds=3))
        if not line or line == read[-1]:
            break
        read.append(line)
    return read


def check_reading(what, spoken, expected, failures, in_order=False):
    """Each expected text said exactly once (and in this order)."""
    text = " ".join(spoken)
    places = []
    for phrase in expected:
        count = text.count(phrase)
        if count != 1:
            failures.append(f'{what}: "{phrase}" said {count} times in {spoken}')
        places.append(text.find(phrase))
    if in_order and places != sorted(places):
        failures.append(f"{what}: not in the order the rows stand: {spoken}")


def check_focused_result(orca, label, caption, value, failures):
    """Focus, where-am-I and the current line of one result."""
    heard_right = lambda text: f"{caption} {value}" in text and text.count(caption) == 1
    ways = [("focused", lambda: label.queryComponent().grabFocus()),
            ("where-am-I", key("KP_Enter")),
            ("flat review", key("KP_Up"))]
    for how, action in ways:
        said, heard = orca.says(action, heard_right)
        if said is None:
            failures.append(f'"{caption}" {how}: Orca said {heard}, expected "{caption} {value}"')


def check_clicked_results(orca, failures):
    """A click on each result's value, found on the screen, is heard as the
    result with its caption."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form2$"],
                            capture_output=True, text=True).stdout.split()[0]
    area = screen.client_area(window)
    rows = screen.result_rows(screen.pixels(area), scale=1.0)
    if len(rows) != len(RESULTS):
        failures.append(f"{len(rows)} result rows found on the screen to click")
        return
    for (top, bottom, _, last), (caption, value) in zip(rows, RESULTS):
        x, y = area[0] + last - 3, area[1] + (top + bottom) // 2
        # As a hand clicks: the pointer comes to rest, the button is held a moment.
        click = lambda: subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "mousedown", "1",
                                        "sleep", "0.3", "mouseup", "1"], check=True)
        said, heard = orca.says(click, lambda text: f"{caption} {value}" in text and text.count(caption) == 1)
        if said is None:
            failures.append(f'"{caption}" clicked: Orca said {heard}, expected "{caption} {value}"')


def results(values):
    return [f"{caption} {value}" for caption, value in values]


def main():
    # Orca runs once for each user: one already running (the user's own screen
    # reader, or another run of this test) is left alone, and the test skipped.
    running = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    if running.stdout.split():
        print("accessibility test skipped: Orca is already running for this user")
        sys.exit(SKIPPED)
    orca = Orca(os.environ["TPM_SESSION_DIR"])
    failures = []
    try:
        wait_for("Orca starting", lambda: any("Screen reader on" in text for text in orca.utterances()), seconds=60)
        start_program()
        wait_for("Orca announcing the title window", lambda: any("Form1" in text for text in orca.utterances()),
                 seconds=60)
        app = wait_for("the application tpm on the accessibility bus", application)
        check_reading("the title window in flat review", flat_review(orca), TITLE_WINDOW, failures)

        # "Konec" has the focus; Tab to "TPM", the space bar opens the calculator.
        orca.says(key("Tab"), lambda text: "TPM" in text)
        orca.says(key("space"), lambda text: "Zpět" in text)
        type_entries(app, INPUTS)
        calculator = next(window for window in app if window.name == "Form2")
        # "Spočítat" comes before "Zpět", the first in the tab order.
        orca.says(key("shift+Tab"), lambda text: "Spočítat" in text)
        announced = orca.says_all(key("space"), quiet=1.5)
        check_reading("read out after Spočítat", announced, results(RESULTS), failures, in_order=True)

        check_reading("the calculator in flat review", flat_review(orca),
                      results(RESULTS) + [name.split(", ")[0] for name, _ in INPUTS], failures)

        check_clicked_results(orca, failures)
        for caption, value in RESULTS:
            label = wait_for(f'result "{caption}"', lambda c=caption, v=value: next(
                (node for node in nodes(calculator)
                 if node.getRole() == pyatspi.ROLE_LABEL and node.name == f"{c} {v}"), None))
            check_focused_result(orca, label, caption, value, failures)
        name, text = INPUTS[8]
        field = next(node for node in nodes(calculator) if node.getRole() == pyatspi.ROLE_TEXT and node.name == name)
        said, heard = orca.says(lambda: field.queryComponent().grabFocus(), lambda t: name in t)
        if said is None:
            failures.append(f'the field "{name}" focused: Orca said {heard}')

        type_entries(app, [CHANGED_INPUT])
        find(app, pyatspi.ROLE_PUSH_BUTTON, "Spočítat").queryComponent().grabFocus()
        changed = [CHANGED_RESULT if caption == CHANGED_RESULT[0] else (caption, value) for caption, value in RESULTS]
        check_reading("read out after computing again", orca.says_all(key("space"), quiet=1.5), results(changed),
                      failures, in_order=True)

        # Tab from "Spočítat" to "Zpět"; back to the title window and again to the calculator.
        orca.says(key("Tab"), lambda text: "Zpět" in text)
        orca.says(key("space"), lambda text: "TPM" in text)
        orca.says(key("space"), lambda text: "Zpět" in text)
        check_reading("the calculator in flat review after Zpět and TPM", flat_review(orca), results(changed),
                      failures)
    finally:
        orca.stop()
    if failures:
        sys.exit("accessibility test:\n  " + "\n  ".join(failures))
    print("accessibility test: with Orca started first, Orca reads the title window and its logo, reads out the "
          "eleven results of example A with their captions after Spočítat and again after a change, and reads "
          "them in flat review, focused and in where-am-I, also after Zpět and TPM")


main()
