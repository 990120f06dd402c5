"""The calculator through AT-SPI, as a screen reader reads it: worked example
A typed into the fields found by their captions, "Spočítat" pressed, and each
of the eleven results read back beside its caption."""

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
    sys.exit(f"accessibility test: {what} not found within {seconds:.0f} s")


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


def main():
    app = wait_for("the application tpm on the accessibility bus", application)
    press(app, "TPM")
    for caption, text in INPUTS:
        field = wait_for(f'entry field "{caption}"', lambda c=caption: find(app, pyatspi.ROLE_TEXT, c))
        field.queryEditableText().setTextContents(text)
    press(app, "Spočítat")

    failures = []
    for caption, value in RESULTS:
        # The caption label and the result label both carry the caption as
        # their name; the result label says its value as its description.
        def result(c=caption):
            return [node for node in nodes(app)
                    if node.getRole() == pyatspi.ROLE_LABEL and node.name == c and node.description]
        found = wait_for(f'result "{caption}"', result)
        heard = [node.description for node in found]
        if heard != [value]:
            failures.append(f'"{caption}" is read as {heard}, expected ["{value}"]')
    if failures:
        sys.exit("accessibility test:\n  " + "\n  ".join(failures))
    print("accessibility test: the eleven results of example A are read with their captions")


main()
