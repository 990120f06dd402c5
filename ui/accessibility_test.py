"""The calculator heard through Orca, the screen reader students use. Orca
runs in the session and writes every text it speaks to its debug output,
which the test reads. Worked example A is typed into the fields and
"Spočítat" pressed; then each result is focused (as a click on it does),
asked about with where-am-I (keypad Enter) and read in flat review (keypad 8,
the current line): each time Orca says the result's caption with its value,
and the caption only once. An entry field is heard by its caption and
symbol."""

import os
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

from x11_session import INPUTS, application, nodes, press, type_entries, wait_for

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
        accepts, or everything said when none does. The test's own D-Bus
        connection is served meanwhile: the accessibility registry passes key
        events by it."""
        self.utterances()
        action()
        heard = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while GLib.MainContext.default().iteration(False):
                pass
            for text in self.utterances():
                heard.append(text)
                if wanted(text):
                    return text, heard
            time.sleep(0.05)
        return None, heard

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.device)


def key(name):
    return lambda: subprocess.run(["xdotool", "key", name], check=True)


def check_result(orca, label, caption, value, failures):
    """Focus, where-am-I and flat review of one result."""
    heard_right = lambda text: f"{caption} {value}" in text and text.count(caption) == 1
    ways = [("focused", lambda: label.queryComponent().grabFocus()),
            ("where-am-I", key("KP_Enter")),
            ("flat review", key("KP_Up"))]
    for how, action in ways:
        said, heard = orca.says(action, heard_right)
        if said is None:
            failures.append(f'"{caption}" {how}: Orca said {heard}, expected "{caption} {value}"')


def main():
    # Orca runs once for each user: one already running (the user's own screen
    # reader, or another run of this test) is left alone, and the test skipped.
    running = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    if running.stdout.split():
        print("accessibility test skipped: Orca is already running for this user")
        sys.exit(SKIPPED)
    app = wait_for("the application tpm on the accessibility bus", application)
    orca = Orca(os.environ["TPM_SESSION_DIR"])
    failures = []
    try:
        # Orca is listening once it has announced the title window.
        wait_for("Orca announcing the title window", lambda: any("Form1" in text for text in orca.utterances()),
                 seconds=60)
        press(app, "TPM")
        type_entries(app, INPUTS)
        press(app, "Spočítat")
        calculator = next(window for window in app if window.name == "Form2")
        for caption, value in RESULTS:
            label = wait_for(f'result "{caption}"', lambda c=caption, v=value: next(
                (node for node in nodes(calculator)
                 if node.getRole() == pyatspi.ROLE_LABEL and node.name == f"{c} {v}"), None))
            check_result(orca, label, caption, value, failures)

        name, text = INPUTS[8]
        field = next(node for node in nodes(calculator) if node.getRole() == pyatspi.ROLE_TEXT and node.name == name)
        said, heard = orca.says(lambda: field.queryComponent().grabFocus(), lambda t: name in t)
        if said is None:
            failures.append(f'the field "{name}" focused: Orca said {heard}')
    finally:
        orca.stop()
    if failures:
        sys.exit("accessibility test:\n  " + "\n  ".join(failures))
    print("accessibility test: Orca says each of the eleven results of example A with its caption, "
          "focused, in where-am-I and in flat review, and a field with its caption and symbol")


main()
