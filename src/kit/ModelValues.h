#pragma once

#include "base/Color.h"
#include "base/DateTime.h"
#include "state/NumberFormat.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>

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
// The pattern MediumDate writes with in locale (QLocale's date pattern letters).
QString MediumDatePattern(const QLocale& locale);
