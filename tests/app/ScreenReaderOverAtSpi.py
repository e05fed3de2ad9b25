#!/usr/bin/python3
"""What a screen reader hears of the program, read over AT-SPI as a real client reads it.

Starts the program (its path the first argument) in a home of its own, on the display and the
accessibility bus it is given (scripts/with-xvfb.sh, scripts/with-atspi.sh), and checks:
the equivalent course window's title arrow is named; the plan window's course list is a table
whose every cell a reader gets, by its place and among the table's children, with the text the
list shows (and the "Incl." boxes ticked or not), without a warning from the program; a cell of
the list has the focus only while the list does; the course calendar's IMR and ESC are radio
buttons and its month buttons say what they do; each month is a list whose item is the day under
the keyboard's cursor, told in words; an arrow key or Page Down moves the cursor with a focus
event on the item under its new name; and the makeup's date picker opens with the focus on the
chosen day, told with its weekday, selected, and the arrows move it at once. Every wait is for
the event it needs, bounded, never a fixed sleep, so a busy machine only makes it slower. Exit
status 0 when all holds.
"""
import os
import re
import shutil
import calendar
import datetime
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


MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]


def spoken_date(words):
    """The date a day's words name, or None when its weekday is not that date's."""
    m = DAY.match(words or "")
    if m is None:
        return None
    day = datetime.date(int(m.group(4)), MONTHS.index(m.group(3)) + 1, int(m.group(2)))
    # Named from a table, not the process's locale.
    weekdays = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
    return day if weekdays[day.weekday()] == m.group(1) else None


def month_on(day):
    """The same day a month on, or the shorter month's last."""
    year, month = (day.year + 1, 1) if day.month == 12 else (day.year, day.month + 1)
    return datetime.date(year, month, min(day.day, calendar.monthrange(year, month)[1]))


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


def tables(root):
    """The tables under root."""
    def walk(node, depth=0):
        if node is None or depth > 40:
            return
        try:
            if node.getRoleName() == "table":
                yield node
                return
            for i in range(node.childCount):
                yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            return
    return list(walk(root))


def has_state(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def check_log_clean(home, when):
    with open(home + "/program.log") as out:
        bad = [line for line in out if "Invalid index" in line or "invalid index" in line]
    check(not bad, "no item view warning after " + when + ": " + repr(bad[:3]))


def read_course_list(plan, heard):
    """Every cell of the plan's course list, by its place and as a child; then its focus."""
    courses = wait_for(lambda: next((t for t in tables(plan) if t.name == "Courses"), None),
                       "the course list, a table named \"Courses\"")
    if courses is None:
        return
    table = courses.queryTable()
    check(table.nRows == 8, "the course list has its 8 rows: " + str(table.nRows))
    check(table.nColumns == 14, "the course list has its 14 columns: " + str(table.nColumns))
    headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
    check(headers[:3] == ["#", "Course Title", "Incl."], "its headers: " + repr(headers))
    missing = []
    wrong = []
    for r in range(table.nRows):
        for c in range(table.nColumns):
            cell = table.getAccessibleAt(r, c)
            if cell is None:
                missing.append((r, c))
                continue
            index = table.getIndexAt(r, c)
            child = courses.getChildAtIndex(index)
            if child is None or child.name != cell.name or \
                    table.getRowAtIndex(index) != r or table.getColumnAtIndex(index) != c:
                wrong.append((r, c, index))
    check(not missing, "a reader gets every cell of the course list: missing " + repr(missing[:4]))
    check(not wrong, "each cell is the table's child at its index: " + repr(wrong[:4]))
    first = table.getAccessibleAt(0, 0)
    check(first is not None and first.name == "1", "row 1 starts with its number: " +
          repr(first.name if first else None))
    title = table.getAccessibleAt(0, 1)
    check(title is not None and title.name.startswith("Course"), "row 1's title: " +
          repr(title.name if title else None))
    included = table.getAccessibleAt(0, 2)
    check(included is not None and included.name == "Incl.",
          "an Incl. cell is named by its column: " + repr(included.name if included else None))


def focus_course_list(plan, heard):
    """Into the course list and Tab on: its current cell has the focus only while the list has."""
    courses = next((t for t in tables(plan) if t.name == "Courses"), None)
    if courses is None:
        check(False, "the course list to focus")
        return
    table = courses.queryTable()
    del heard[:]
    courses.queryComponent().grabFocus()
    got = wait_for(lambda: next((n for t, r, n in heard if r == "table cell"), None),
                   "a focus event on the course list's current cell")
    check(got == "1", "Tab into the list: the reader hears its current cell " + repr(got))
    check(wait_for(lambda: has_state(table.getAccessibleAt(0, 0), pyatspi.STATE_FOCUSED),
                   "the current cell focused while the list has the focus") is not None,
          "the current cell is focused while the list is")
    # Down: the next row's cell takes the focus.
    del heard[:]
    pyatspi.Registry.generateKeyboardEvent(0xFF54, None, pyatspi.KEY_SYM)  # Down
    got = wait_for(lambda: next((n for t, r, n in heard
                                 if r == "table cell" and t.startswith("focus")), None),
                   "a focus event on the second row's cell")
    check(got == "2", "Down: the reader hears the cell " + repr(got))
    del heard[:]
    pyatspi.Registry.generateKeyboardEvent(0xFF09, None, pyatspi.KEY_SYM)  # Tab
    wait_for(lambda: not has_state(courses, pyatspi.STATE_FOCUSED),
             "the focus leaving the course list")
    left = wait_for(lambda: not has_state(table.getAccessibleAt(1, 0), pyatspi.STATE_FOCUSED),
                    "the cell \"2\" giving up the focus with its list")
    check(left is not None, "after Tab leaves the list its cell \"2\" no longer claims the focus")
    focused = [n.name for n in nodes(plan) if has_state(n, pyatspi.STATE_FOCUSED)]
    cells = [c for c in range(table.nColumns)
             for r in range(table.nRows) if has_state(table.getAccessibleAt(r, c),
                                                      pyatspi.STATE_FOCUSED)]
    check(len(focused) == 1 and not cells,
          "one object has the focus: " + repr(focused) + ", cells " + repr(cells))


def read_date_picker(app, plan, heard):
    """The makeup's date picker: open on the chosen day, named, selected, moved by the arrows."""
    makeup_button = wait_for(lambda: find(plan, "push button", "Makeup..."),
                             "the plan window's Makeup... button")
    if makeup_button is None:
        return
    makeup_button.queryComponent().grabFocus()
    wait_for(lambda: has_state(makeup_button, pyatspi.STATE_FOCUSED), "the Makeup... button's focus")
    pyatspi.Registry.generateKeyboardEvent(0x20, None, pyatspi.KEY_SYM)  # Space
    makeup = wait_for(lambda: window(app, "Makeup"), "the makeup window")
    if makeup is None:
        return
    choose = wait_for(lambda: find(makeup, "push button", "Choose Makeup Start Date"),
                      "the makeup's start date button")
    if choose is None:
        return
    choose.queryComponent().grabFocus()
    wait_for(lambda: has_state(choose, pyatspi.STATE_FOCUSED), "the start date button's focus")
    del heard[:]
    pyatspi.Registry.generateKeyboardEvent(0x20, None, pyatspi.KEY_SYM)  # Space
    opened = wait_for(lambda: next((n for t, r, n in heard if DAY.match(n)), None),
                      "the date picker opening with the focus on its chosen day")
    check(opened is not None, "the picker opens on its chosen day: the reader hears " +
          repr(opened))
    picker = wait_for(lambda: window(app, "Choose a Date"), "the date picker")
    if opened is None or picker is None:
        return
    check(spoken_date(opened) is not None, "the picker's day is named with its weekday: " +
          repr(opened))
    day = find(picker, "push button", opened)
    check(day is not None and has_state(day, pyatspi.STATE_SELECTED),
          "the chosen day is selected")
    order = [n.name for n in nodes(picker) if n.getRoleName() == "push button" and
             (n.name or "").endswith(" month")]
    check(order == ["Previous month", "Current month", "Next month"],
          "the month buttons are read from the left: " + repr(order))
    del heard[:]
    pyatspi.Registry.generateKeyboardEvent(0xFF53, None, pyatspi.KEY_SYM)  # Right
    moved = wait_for(lambda: next((n for t, r, n in heard if DAY.match(n) and n != opened), None),
                     "a focus event on the next day")
    expected = spoken_date(opened) + datetime.timedelta(days=1) if spoken_date(opened) else None
    check(moved is not None and spoken_date(moved) == expected,
          "Right moves the picker's day at once: " + repr(moved))
    pyatspi.Registry.generateKeyboardEvent(0xFF1B, None, pyatspi.KEY_SYM)  # Escape
    wait_for(lambda: window(app, "Choose a Date") is None, "the date picker closing")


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

        plan = wait_for(lambda: window(app, "Velquin Planner"), "the plan window")
        if plan is None:
            return 1
        read_course_list(plan, heard)
        check_log_clean(home, "reading the course list")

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
        check(spoken_date(first) is not None, "the day's weekday is its date's: " + repr(first))
        # Each key's day worked out from the day before it: a day on, a week on, a month on.
        moves = (("Right", 0xFF53, lambda d: d + datetime.timedelta(days=1)),
                 ("Down", 0xFF54, lambda d: d + datetime.timedelta(days=7)),
                 ("Page Down", 0xFF56, month_on))
        for key, keysym, step in moves:
            del heard[:]
            pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
            now = wait_for(lambda: next((n for t, r, n in heard
                                         if r == "list item" and DAY.match(n) and n != before),
                                        None),
                           "a focus event on the day after " + key)
            check(now is not None, key + ": the reader hears " + repr(now))
            if now is None:
                return 1
            expected = step(spoken_date(before)) if spoken_date(before) else None
            check(expected is not None and spoken_date(now) == expected,
                  key + ": the day heard is " + str(expected) + ", one " +
                  {"Right": "day", "Down": "week", "Page Down": "month"}[key] + " on")
            before = now
        # The plan window comes forward from the calendar's "Velquin Plan" button.
        forward = wait_for(lambda: find(calendar, "push button", "Velquin Plan"),
                           "the calendar's Velquin Plan button")
        if forward is not None:
            forward.queryAction().doAction(0)
            wait_for(lambda: has_state(plan, pyatspi.STATE_ACTIVE), "the plan window active")
        focus_course_list(plan, heard)
        read_date_picker(app, plan, heard)
        check_log_clean(home, "the whole run")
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
