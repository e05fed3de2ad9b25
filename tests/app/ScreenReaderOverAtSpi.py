#!/usr/bin/python3
"""What a screen reader hears of the program, read over AT-SPI as a real client reads it.

Starts the program (its path the first argument) in a home of its own, on the display and the
accessibility bus it is given (scripts/with-xvfb.sh, scripts/with-atspi.sh), and checks:
the equivalent course window's title arrow is named; the course calendar's IMR and ESC are radio
buttons and its month buttons say what they do; each month is a list whose item is the day under
the keyboard's cursor, told in words; and an arrow key or Page Down moves the cursor with a focus
event on the item under its new name. Every wait is for the event it needs, bounded, never a
fixed sleep, so a busy machine only makes it slower. Exit status 0 when all holds.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

BUDGET = 120.0  # seconds for any one wait; the sanitizer build starts slowly on a busy machine
DAY = re.compile(r"^(Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday) (\d{1,2}) "
                 r"(January|February|March|April|May|June|July|August|September|October|"
                 r"November|December) (\d{4})\b")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(predicate, what):
    deadline = time.monotonic() + BUDGET
    while time.monotonic() < deadline:
        pump()
        try:
            value = predicate()
        except Exception:  # a node can go while it is read
            value = None
        if value:
            return value
        time.sleep(0.1)
    check(False, "waited for " + what)
    return None


def nodes(root, depth=0):
    if root is None or depth > 40:
        return
    yield root
    try:
        count = root.childCount
        role = root.getRoleName()
    except Exception:
        return
    if role in ("combo box", "table", "menu", "menu bar"):
        return
    for i in range(count):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        yield from nodes(child, depth + 1)


def find(root, role, name=None, pattern=None):
    for node in nodes(root):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if pattern is not None and not re.match(pattern, node.name or ""):
                continue
            return node
        except Exception:
            continue
    return None


def window(app, title_part):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and title_part in (w.name or ""):
            return w
    return None


def menu_item(app, caption):
    """The first menu item whose caption (access key marks aside) matches the pattern caption."""
    def walk(node, depth=0):
        if node is None or depth > 40:
            return None
        try:
            if node.getRoleName() == "menu item" and re.match(caption,
                                                              (node.name or "").replace("&", "")):
                return node
            for i in range(node.childCount):
                found = walk(node.getChildAtIndex(i), depth + 1)
                if found is not None:
                    return found
        except Exception:
            return None
        return None
    return walk(app)


def main():
    program = sys.argv[1]
    home = tempfile.mkdtemp(prefix="velquin-atspi-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_RUNTIME_DIR=home + "/run")
    os.makedirs(home + "/run", mode=0o700)
    heard = []

    def listen(event):
        try:
            heard.append((event.type, event.source.getRoleName(), event.source.name or ""))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused", "focus:")
    log = open(home + "/program.log", "w")
    proc = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        def the_app():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and (a.name or "").lower().startswith("velquin"):
                    return a
            return None
        app = wait_for(the_app, "the program on the accessibility bus")
        if app is None:
            return 1

        # The equivalent course window opens with the plan window on a first run; else from the
        # Window menu.
        wait_for(lambda: window(app, "Velquin Planner") or window(app, "Equivalent Single Course"),
                 "the plan window")
        esc = window(app, "Equivalent Single Course")
        if esc is None:
            opener = wait_for(lambda: menu_item(app, r"^(Equivalent Single Course|ESC)"),
                              "the equivalent course window's menu item")
            if opener is not None:
                opener.queryAction().doAction(0)
            esc = wait_for(lambda: window(app, "Equivalent Single Course"), "the ESC window")
        if esc is not None:
            arrow = wait_for(lambda: find(esc, "push button", "Choose a title"),
                             "the ESC title arrow named \"Choose a title\"")
            check(arrow is not None, "ESC title arrow: push button \"Choose a title\"")

        item = wait_for(lambda: menu_item(app, r"^Course Calendar$"), "the Course Calendar menu item")
        if item is None:
            return 1
        item.queryAction().doAction(0)
        calendar = wait_for(lambda: window(app, "Calendar"), "the course calendar window")
        if calendar is None:
            return 1
        for caption in ("IMR", "ESC"):
            check(wait_for(lambda: find(calendar, "radio button", caption), caption) is not None,
                  caption + " is a radio button")
        for caption in ("Previous month", "Next month"):
            check(wait_for(lambda: find(calendar, "push button", caption), caption) is not None,
                  "month button \"" + caption + "\"")

        month = wait_for(lambda: find(calendar, "list", pattern=r"^[A-Z][a-z]+ \d{4}$"),
                         "a month named by its month and year")
        if month is None:
            return 1
        del heard[:]
        month.queryComponent().grabFocus()
        first = wait_for(lambda: next((n for t, r, n in heard
                                       if r == "list item" and DAY.match(n)), None),
                         "the cursor's day taking the focus as the month does")
        check(first is not None, "focus on the month: the reader hears " + repr(first))
        if first is None:
            return 1
        before = first
        for key, keysym in (("Right", 0xFF53), ("Down", 0xFF54), ("Page Down", 0xFF56)):
            del heard[:]
            pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
            now = wait_for(lambda: next((n for t, r, n in heard
                                         if r == "list item" and DAY.match(n) and n != before),
                                        None),
                           "a focus event on the day after " + key)
            check(now is not None, key + ": the reader hears " + repr(now))
            if now is None:
                return 1
            before = now
        return 0
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        log.close()
        if failures:
            with open(home + "/program.log") as out:
                sys.stdout.write(out.read()[-4000:])
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    status = main()
    sys.exit(1 if failures or status else 0)
