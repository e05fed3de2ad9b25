#!/usr/bin/env python3
"""Writes a shipped holiday set, data/VelquinHolidays/<country>.txt, whole: its every-year rules
and, as dated entries (YEAR <> 0) for each year from first to last, the holidays no rule of the
file's form gives and the days on which the fixed-date holidays are observed when they fall on a
weekend. The set states the last year its dated entries cover in a "// dated entries until"
line, which the program reads and warns past.

    scripts/observed-holidays.py USA 2025 2051 > data/VelquinHolidays/USA.txt
    scripts/observed-holidays.py Canada 2025 2051 > data/VelquinHolidays/Canada.txt

USA (5 U.S.C. 6103(b)): a holiday on a Saturday is observed on the Friday before, one on a
Sunday on the Monday after; New Year's Day on a Saturday is observed on 31 December before.
Canada (federal public service practice): a holiday on a Saturday or a Sunday is observed on the
Monday after, or on the next day after it that is neither a weekend day nor a holiday itself
(Christmas and Boxing Day on a weekend give Monday and Tuesday). Good Friday is two days before
Easter Sunday (the Gregorian computus); Victoria Day is the Monday before 25 May.
The lines end in CR LF, as the program writes them.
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

HEADER = {
    "USA": [
        "// United States federal holidays.",
        "// Source: 5 U.S.C. 6103 (Holidays), as listed by the U.S. Office of Personnel Management,",
        "// https://www.opm.gov/policy-data-oversight/pay-leave/federal-holidays/",
        "// A holiday that falls on a Saturday is observed on the Friday before, one on a Sunday on the",
        "// Monday after (New Year's Day on a Saturday: 31 December before). The observed days of",
        "// {first} to {last} are listed at the end as dated entries (YEAR <> 0), made by",
        "// scripts/observed-holidays.py; after {last} they are missing, and Velquin says so.",
    ],
    "Canada": [
        "// Canada: general holidays of federally regulated workplaces.",
        "// Source: Canada Labour Code, R.S.C. 1985, c. L-2, section 166 (general holiday), and the",
        "// Government of Canada list of public holidays, https://www.canada.ca/en/revenue-agency/services/tax/public-holidays.html",
        "// Good Friday (two days before Easter Sunday) and Victoria Day (the Monday before May 25)",
        "// follow no fixed rule of this file's form and are listed by year, {first} to {last}.",
        "// Provincial holidays (e.g. Family Day, Civic Holiday) are not included.",
        "// A holiday that falls on a Saturday or a Sunday is observed on the Monday after (the Tuesday",
        "// when that Monday is a holiday itself, as Boxing Day after a Sunday Christmas). The observed",
        "// days of {first} to {last} are listed at the end as dated entries (YEAR <> 0). The dated",
        "// entries are made by scripts/observed-holidays.py; after {last} they are missing, and",
        "// Velquin says so.",
    ],
}

FORM = [
    "// lines like this one beginning with double slashes are comments",
    "// localized month names: <keyword> <tab> MONTHNAME",
] + [f"m{n}\t{datetime.date(2000, n, 1):%B}" for n in range(1, 13)] + [
    "// the basic form of each tab delimited holiday entry line is:",
    "// YEAR <tab> MONTH <tab> DAY <tab> MODIFIER <tab> CLOSED <tab> NAME <tab> COMMENT <cr>",
    "//",
    "// if YEAR=0 then the holiday occurs on this date every year",
    "// if MODIFIER=0 then MONTH & DAY represent an absolute date",
    "// if MODIFIER<>0 then DAY encodes the nth WEEKDAY of MONTH and MODIFIER=WEEKDAY",
    "// where WEEKDAY = (Sunday=1,Monday=2,...,Saturday=7) and n =5 is the last weekday of a month",
    "// e.g. 0\t11\t4\t5\t1\trepresents the 4th thursday in Nov every year",
    "// if CLOSED=0 this holiday is disabled",
    "// if CLOSED=1 the RadOnc dept is closed for patient treatments",
    "// if CLOSED=2 the RadOnc dept is open for patient treatments",
    "//",
    "// data begins here:",
]

# The every-year rules, in the file's order; None marks where the dated moving holidays go.
RULES = {
    "USA": [
        "0\t1\t1\t0\t1\tNew Year's Day\tJanuary 1",
        "0\t1\t3\t2\t1\tMartin Luther King Jr. Day\tthird Monday in January",
        "0\t2\t3\t2\t1\tPresidents' Day\tWashington's Birthday, third Monday in February",
        "0\t5\t5\t2\t1\tMemorial Day\tlast Monday in May",
        "0\t6\t19\t0\t1\tJuneteenth\tJuneteenth National Independence Day, June 19",
        "0\t7\t4\t0\t1\tIndependence Day\tJuly 4",
        "0\t9\t1\t2\t1\tLabor Day\tfirst Monday in September",
        "0\t10\t2\t2\t1\tColumbus Day\tsecond Monday in October",
        "0\t11\t11\t0\t1\tVeterans Day\tNovember 11",
        "0\t11\t4\t5\t1\tThanksgiving\tfourth Thursday in November",
        "0\t12\t25\t0\t1\tChristmas\tDecember 25",
    ],
    "Canada": [
        "0\t1\t1\t0\t1\tNew Year's Day\tJanuary 1",
        None,
        "0\t7\t1\t0\t1\tCanada Day\tJuly 1",
        "0\t9\t1\t2\t1\tLabour Day\tfirst Monday in September",
        "0\t9\t30\t0\t1\tNational Day for Truth and Reconciliation\tSeptember 30",
        "0\t10\t2\t2\t1\tThanksgiving Day\tsecond Monday in October",
        "0\t11\t11\t0\t1\tRemembrance Day\tNovember 11",
        "0\t12\t25\t0\t1\tChristmas Day\tDecember 25",
        "0\t12\t26\t0\t1\tBoxing Day\tDecember 26",
    ],
}


def easter(year):
    """Easter Sunday of the Gregorian calendar (the anonymous computus)."""
    a = year % 19
    b, c = divmod(year, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month, day = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(year, month, day + 1)


def good_friday(year):
    return easter(year) - datetime.timedelta(days=2)


def victoria_day(year):
    may24 = datetime.date(year, 5, 24)
    return may24 - datetime.timedelta(days=may24.weekday())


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


def entry(date, name, comment):
    return f"{date.year}\t{date.month}\t{date.day}\t0\t1\t{name}\t{comment}"


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in FIXED:
        sys.exit("usage: observed-holidays.py USA|Canada FIRST LAST")
    country, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    lines = ["Velquin Holidays"]
    lines += [line.format(first=first, last=last) for line in HEADER[country]]
    lines += FORM
    for rule in RULES[country]:
        if rule is not None:
            lines.append(rule)
            continue
        years = range(first, last + 1)
        lines += [entry(good_friday(y), "Good Friday", "two days before Easter Sunday")
                  for y in years]
        lines += [entry(victoria_day(y), "Victoria Day", "Monday before May 25") for y in years]
    # New Year's Day of the year after the last can be observed on 31 December of the last.
    moved = []
    for year in range(first, last + 2):
        moved += [day for day in observed(country, year) if first <= day[0].year <= last]
    lines.append(f"// observed days of the holidays above that fall on a weekend, {first} to {last}:")
    lines += [entry(*day) for day in sorted(moved)]
    lines.append(f"// dated entries until {last}")
    sys.stdout.buffer.write("".join(line + "\r\n" for line in lines).encode("utf-8"))


main()
