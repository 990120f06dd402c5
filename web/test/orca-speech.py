"""Orca as a student runs it, with every text it speaks written to standard
output as it speaks it, one line each: "SPEECH OUTPUT: 'text' ...". Orca
keeps these lines in its "speech" log for its own regression tests; here the
log also goes to standard output.

Orca refuses to start beside another Orca of the same user, which it finds
by the process name "orca"; a test run in a desktop session of its own (as
web/test/desktop.mjs makes) may meet one in another session. This Orca keeps
the interpreter's process name and skips that check, so that neither
disturbs the other. Arguments are Orca's own (e.g. --user-prefs DIR)."""

import logging
import runpy
import sys

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
scope = launcher["main"].__globals__
scope["setProcessName"] = lambda name: None
scope["otherOrcas"] = lambda: []

handler = logging.StreamHandler(sys.stdout)
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)

sys.exit(launcher["main"]())
