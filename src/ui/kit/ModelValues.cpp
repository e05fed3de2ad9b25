#include "kit/ModelValues.h"

#include "schedule/HolidayHorizon.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"

#include <algorithm>

namespace {

bool IsFieldLetter(QChar c) {
    return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
}

// Whether c stands between a weekday and the date before it: a blank or a comma (also the
// Arabic one).
bool IsWeekdaySeparator(QChar c) {
    return c.isSpace() || c == QLatin1Char(',') || c == QChar(0x060C);
}

// The position after the quoted literal that begins at i ('...', with '' for a quote inside).
qsizetype SkipQuoted(const QString& pattern, qsizetype i) {
    ++i;
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('\'')) {
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// The weekday ("dddd") of a long date pattern taken out, with what joins it to the date: before
// the date, everything up to the date's first field ("dddd, d. MMMM yyyy", "dddd 'den' d. MMMM
// yyyy"); after it, the blanks and commas before it ("yyyy. MMMM d., dddd").
QString WithoutWeekday(const QString& pattern) {
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('\'')) {
            i = SkipQuoted(pattern, i);
            continue;
        }
        if (pattern.mid(i, 4) == QLatin1String("dddd")) {
            break;
        }
        ++i;
    }
    if (i >= pattern.size()) {
        return pattern;
    }
    qsizetype end = i + 4;
    while (end < pattern.size() && pattern[end] == QLatin1Char('d')) {
        ++end;
    }
    bool fieldBefore = false;
    for (qsizetype k = 0; k < i; ++k) {
        if (pattern[k] == QLatin1Char('\'')) {
            k = SkipQuoted(pattern, k) - 1;
        } else if (IsFieldLetter(pattern[k])) {
            fieldBefore = true;
        }
    }
    if (!fieldBefore) {
        while (end < pattern.size() && !IsFieldLetter(pattern[end])) {
            end = pattern[end] == QLatin1Char('\'') ? SkipQuoted(pattern, end) : end + 1;
        }
        return pattern.mid(end);
    }
    qsizetype begin = i;
    while (begin > 0 && IsWeekdaySeparator(pattern[begin - 1])) {
        --begin;
    }
    return pattern.left(begin) + pattern.mid(end);
}

} // namespace

QString MediumDatePattern(const QLocale& locale) {
    // The C locale is the program's own, American English.
    const QLocale source =
        locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    const QString pattern = WithoutWeekday(source.dateFormat(QLocale::LongFormat));
    // The month's full name becomes its short one.
    QString medium;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('\'')) {
            const qsizetype end = SkipQuoted(pattern, i);
            medium += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        if (pattern.mid(i, 4) == QLatin1String("MMMM")) {
            medium += QLatin1String("MMM");
            i += 4;
            continue;
        }
        medium += pattern[i];
        ++i;
    }
    return medium.trimmed();
}

QString MediumDate(const QDate& day) {
    // The pattern is worked out once for each locale the dates are asked in.
    static QLocale cachedLocale = QLocale::c();
    static QString cachedPattern = MediumDatePattern(cachedLocale);
    const QLocale locale;
    if (!(locale == cachedLocale)) {
        cachedLocale = locale;
        cachedPattern = MediumDatePattern(locale);
    }
    return locale.toString(day, cachedPattern);
}

namespace {

// The program's own month names, which the shipped holiday sets repeat.
constexpr const char* kEnglishMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

QLocale EnglishLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QString MonthHeadingName(int month, const std::string& monthName) {
    if (month < 1 || month > 12) {
        return QString::fromStdString(monthName);
    }
    if (!monthName.empty() && monthName != kEnglishMonths[month - 1]) {
        return QString::fromStdString(monthName);
    }
    const QLocale locale;
    // The C locale is the program's own, American English.
    return locale.language() == QLocale::C
               ? EnglishLocale().standaloneMonthName(month, QLocale::LongFormat)
               : locale.standaloneMonthName(month, QLocale::LongFormat);
}

QString WeekdayName(const QDate& day) {
    const QLocale locale;
    return locale.language() == QLocale::C
               ? EnglishLocale().standaloneDayName(day.dayOfWeek(), QLocale::LongFormat)
               : locale.standaloneDayName(day.dayOfWeek(), QLocale::LongFormat);
}

namespace {

bool WritesEnglish(const QLocale& locale) {
    return locale.language() == QLocale::C || locale.language() == QLocale::English;
}

} // namespace

QString SentenceDate(const QDate& day, SentenceDateStyle style) {
    const QLocale locale;
    if (!WritesEnglish(locale)) {
        return ShortDate(day);
    }
    if (style == SentenceDateStyle::Medium) {
        return MediumDate(day);
    }
    return locale.toString(day, QLocale::LongFormat);
}

QString SentenceTime(const QTime& time) {
    const QLocale locale;
    return WritesEnglish(locale) ? locale.toString(time, QLocale::LongFormat)
                                 : locale.toString(time, QLocale::ShortFormat);
}

QString ShortDate(const QDate& day) {
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // A two-letter year becomes the whole year; quoted text is left as it is.
    QString whole;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('\'')) {
            const qsizetype end = SkipQuoted(pattern, i);
            whole += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        if (pattern[i] == QLatin1Char('y')) {
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == QLatin1Char('y')) {
                ++end;
            }
            whole += QLatin1String("yyyy");
            i = end;
            continue;
        }
        whole += pattern[i];
        ++i;
    }
    return locale.toString(day, whole);
}

QString WeekdayInitial(int weekday) {
    // Qt numbers the weekdays 1 Monday to 7 Sunday.
    const int day = weekday <= 0 ? 7 : std::min(weekday, 6);
    const QLocale locale;
    return locale.language() == QLocale::C
               ? EnglishLocale().standaloneDayName(day, QLocale::NarrowFormat)
               : locale.standaloneDayName(day, QLocale::NarrowFormat);
}

QString HolidayHorizonWords(int32_t lastYearReached) {
    // The set whose rules are in force: the plan's, or those kept when it could not be loaded.
    const std::string& inForce = HolidayRulesInForce();
    return QString::fromStdString(
        HolidayHorizonWarning(inForce.empty() ? gHolidaySet : inForce, gHolidays, lastYearReached));
}
