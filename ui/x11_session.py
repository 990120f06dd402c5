"""What the tests in a desktop session share (see test-x11-session): finding
the program and its controls on the accessibility bus, pressing buttons, and
worked example A as typed into the fields, by their captions."""

import sys
import time

import pyatspi

INPUTS = [
    ("Provozní čas směny [s]", "28800"),
    ("Organizační (výrobní) prostoje [s]", "1800"),
    ("Čas na odpočinek a osobní potřebu [s]", "1800"),
    ("Prostoj v důsledku preventivní údržby [s]", "1200"),
    ("Prostoj v důsledku údržby po poruše [s]", "900"),
    ("Prostoj v důsledku přestavování a seřizování [s]", "600"),
    ("prostoj v důsledku odstraňování technologických poruch [s]", "300"),
    ("Jmenovitá (teoretická) výkonnost výrobního zařízení [kus/s]", "0,5"),
    ("Hrubá produkce za operativní čas směny [kus]", "10000"),
    ("Počet neshodných výrobků v důsledku chybného výrobního procesu [kus]", "150"),
    ("Počet neshodných výrobků v důsledku náběhu výroby [kus]", "50"),
    ("Výrobní cena jednoho výrobku [Kč/kus]", "12,5"),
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
    """Types each (caption, text) into the entry field announced by that caption."""
    for caption, text in entries:
        field = wait_for(f'entry field "{caption}"', lambda c=caption: find(app, pyatspi.ROLE_TEXT, c))
        field.queryEditableText().setTextContents(text)
