#pragma once

#include "base/Color.h"
#include "base/DateTime.h"
#include "state/NumberFormat.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cstdint>
#include <string>

// The model's colours, numbers and dates as the windows show them: one conversion each, so that
// every window, list and page writes a colour or a masked number alike.

inline QColor ToQColor(const Color& color) {
    return QColor(color.r, color.g, color.b);
}
// A colour the windows write as 0xRRGGBB; the bits above the 24 of the colour are ignored.
inline QColor ToQColor(uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The value written with a display mask of FormatNumber ("###.00", "-#.000", ...).
inline QString Fmt(double value, const char* mask) {
    return QString::fromStdString(FormatNumber(value, mask));
}

// A date in the medium style of the user's locale, without the time, as the course lists show
// it: the locale's long date without the weekday and with the month's short name, written wholly
// in the locale's language and order ("Dec 17, 2026" in American English and in the C locale,
// "17. Dez. 2026" in German, "17 déc. 2026" in French).
QString MediumDate(const QDate& day);
inline QString MediumDate(const DateTime& date) {
    return MediumDate(QDate(static_cast<int>(date.Year()), static_cast<int>(date.Month()),
                            static_cast<int>(date.Day())));
}
// A date in the short numeric style of the user's locale with the whole year ("17.12.2026",
// "12/17/2026"; the C locale's "17 Dec 2026"): what a list shows where the medium date is
// wider than its column.
QString ShortDate(const QDate& day);
inline QString ShortDate(const DateTime& date) {
    return ShortDate(QDate(static_cast<int>(date.Year()), static_cast<int>(date.Month()),
                           static_cast<int>(date.Day())));
}
// The pattern MediumDate writes with in locale (QLocale's date pattern letters).
QString MediumDatePattern(const QLocale& locale);

// The program's rule of date language: a date that stands on its own (a list's cell, a month's
// heading, a weekday, a day's header) is written in the user's locale, its language, order and
// names, as MediumDate writes it. A date or time inside one of the program's own English
// sentences (a mail's notice, a status line, a message) holds no word of another language:
// under an English locale (and the C locale) it is written in words as before, under any other
// in the locale's numeric form with the whole year ("17.12.2026", "14:03"). So a window or page
// has its dates in one language, and no sentence holds two.

// The name of month (1 to 12) standing on its own, in the user's locale ("December",
// "Dezember", "décembre"). monthName is the holiday set's name for it: a set that names its
// months in words of its own ("Dez") gives them; one that keeps the program's English names
// gives way to the locale.
QString MonthHeadingName(int month, const std::string& monthName);
// The name of the weekday of day standing on its own, in the user's locale ("Thursday",
// "Donnerstag").
QString WeekdayName(const QDate& day);
// The initial of weekday (0 Sunday to 6 Saturday) above a month's columns, in the user's locale
// ("S", "M", ... in English; "D", "L", "M", ... in French).
QString WeekdayInitial(int weekday);
// A date and a time inside the program's English sentences. Under an English locale the date
// is the locale's long one ("Thursday, December 17, 2026"; medium: MediumDate's "Dec 17, 2026")
// and the time the locale's long one ("2:03:00 PM UTC"); under any other the short date with
// the whole year (ShortDate) and the short time ("17.12.2026", "14:03").
enum class SentenceDateStyle { Long, Medium };
QString SentenceDate(const QDate& day, SentenceDateStyle style = SentenceDateStyle::Long);
QString SentenceTime(const QTime& time);

// The words that say a schedule reaching lastYearReached lies past the last year the holiday
// rules in force list their moving holidays for (HolidayHorizonWarning), named by their set;
// empty when it does not, or the rules list no dated holidays.
QString HolidayHorizonWords(int32_t lastYearReached);
