"""What the tests in a desktop session share (see test-x11-session): finding
the program and its controls on the accessibility bus, pressing buttons, and
worked example A as typed into the fields, by their names (caption and
symbol)."""

import atexit
import os
import subprocess
import sys
import time

import pyatspi

INPUTS = [
    ("Provozní čas směny [s], Tpcs", "28800"),
    ("Organizační (výrobní) prostoje [s], Torg", "1800"),
    ("Čas na odpočinek a osobní potřebu [s], Tosob", "1800"),
    ("Prostoj v důsledku preventivní údržby [s], Tpu", "1200"),
    ("Prostoj v důsledku údržby po poruše [s], Tup", "900"),
    ("Prostoj v důsledku přestavování a seřizování [s], Tps", "600"),
    ("prostoj v důsledku odstraňování technologických poruch [s], Ttp", "300"),
    ("Jmenovitá (teoretická) výkonnost výrobního zařízení [kus/s], Wjm", "0,5"),
    ("Hrubá produkce za operativní čas směny [kus], Qh", "10000"),
    ("Počet neshodných výrobků v důsledku chybného výrobního procesu [kus], Zchyb", "150"),
    ("Počet neshodných výrobků v důsledku náběhu výroby [kus], Znab", "50"),
    ("Výrobní cena jednoho výrobku [Kč/kus], CV", "12,5"),
]

def wait_for(what, find, seconds=20.0):
    """Polls `find` until it returns something; fails the test after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"{what} not found within {seconds:.0f} s")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tpm":
            return app
    return None


def nodes(root):
    """Every accessible under root, breadth first."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        yield node
        queue.extend(child for child in node if child is not None)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(app, role, name):
    for node in nodes(app):
        if node.getRole() == role and node.name == name and showing(node):
            return node
    return None


def press(app, name):
    button = wait_for(f'button "{name}"', lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name))
    button.queryAction().doAction(0)



def type_entries(app, entries):
    """Types each (name, text) into the entry field of that name."""
    for name, text in entries:
        field = wait_for(f'entry field "{name}"', lambda n=name: find(app, pyatspi.ROLE_TEXT, n))
        field.queryEditableText().setTextContents(text)


def start_program():
    """Starts tpm as test-x11-session would, for a script that starts
    something else first (TPM_SESSION_PROGRAM=later); it ends with the script."""
    log = open(os.path.join(os.environ["TPM_SESSION_DIR"], "tpm.log"), "w")
    program = subprocess.Popen([os.environ["TPM_PROGRAM"]], stderr=log,
                               env=dict(os.environ, LC_ALL="cs_CZ.UTF-8"))
    atexit.register(program.terminate)
    return program
