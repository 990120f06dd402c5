"""The calculator through AT-SPI, as a screen reader reads it: worked example
A typed into the fields found by their captions, "Spočítat" pressed, and each
of the eleven results read back beside its caption."""

import sys

import pyatspi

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



def main():
    app = wait_for("the application tpm on the accessibility bus", application)
    press(app, "TPM")
    type_entries(app, INPUTS)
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
