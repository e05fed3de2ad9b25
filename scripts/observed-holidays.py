#!/usr/bin/env python3
"""Prints the dated entries of the days on which the shipped holiday sets' fixed-date holidays
are observed when they fall on a weekend, for pasting into data/VelquinHolidays/*.txt.

    scripts/observed-holidays.py USA 2026 2036
    scripts/observed-holidays.py Canada 2026 2036

USA (5 U.S.C. 6103(b)): a holiday on a Saturday is observed on the Friday before, one on a
Sunday on the Monday after; New Year's Day on a Saturday is observed on 31 December before.
Canada (federal public service practice): a holiday on a Saturday or a Sunday is observed on the
Monday after, or on the next day after it that is neither a weekend day nor a holiday itself
(Christmas and Boxing Day on a weekend give Monday and Tuesday).
The lines end in CR LF, as the shipped files do.
"""
import datetime
import sys

FIXED = {
    "USA": [(1, 1, "New Year's Day"), (6, 19, "Juneteenth"), (7, 4, "Independence Day"),
            (11, 11, "Veterans Day"), (12, 25, "Christmas")],
    "Canada": [(1, 1, "New Year's Day"), (7, 1, "Canada Day"),
               (9, 30, "National Day for Truth and Reconciliation"),
               (11, 11, "Remembrance Day"), (12, 25, "Christmas Day"), (12, 26, "Boxing Day")],
}
WEEKDAY = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]


def observed(country, year):
    days = []
    holidays = {datetime.date(year, m, d) for m, d, _ in FIXED[country]}
    taken = set()
    for month, day, name in FIXED[country]:
        date = datetime.date(year, month, day)
        if date.weekday() < 5:
            continue
        if country == "USA":
            moved = date + datetime.timedelta(days=-1 if date.weekday() == 5 else 1)
        else:
            moved = date + datetime.timedelta(days=1)
            while moved.weekday() >= 5 or moved in holidays or moved in taken:
                moved += datetime.timedelta(days=1)
        taken.add(moved)
        rule = f"{WEEKDAY[date.weekday()]} {date:%-d %B %Y}"
        days.append((moved, f"{name} (observed)", f"{rule} observed on {WEEKDAY[moved.weekday()]}"))
    return days


def main():
    country, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    entries = []
    for year in range(first, last + 1):
        entries += observed(country, year)
    for moved, name, comment in sorted(entries):
        sys.stdout.write(f"{moved.year}\t{moved.month}\t{moved.day}\t0\t1\t{name}\t{comment}\r\n")


main()
